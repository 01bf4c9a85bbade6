// Measuring rendered audio: levels, silent stretches, the strongest
// frequency near a target, and rendering modules with libxmp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Levels {
    int peak = 0;        // largest absolute sample value
    double rms = 0.0;    // root mean square, in sample units
};

Levels MeasureLevels(const std::vector<int16_t>& samples, size_t begin = 0, size_t end = SIZE_MAX);

// The quietest RMS of the windows of `window` samples that tile [begin, end).
double QuietestWindowRms(const std::vector<int16_t>& samples, size_t window, size_t begin, size_t end);

// Frequency in [low, high] Hz with the strongest Hann-windowed spectral
// magnitude in a mono signal, searched in steps of `stepCents`.
double StrongestFrequency(const std::vector<int16_t>& mono, double rate, double low, double high, double stepCents = 1.0);

// Power-weighted mean frequency of the spectrum between low and high Hz:
// the centre of a cluster of detuned voices.
double SpectralCentroid(const std::vector<int16_t>& mono, double rate, double low, double high, double stepCents = 1.0);

double CentsBetween(double a, double b);

std::vector<uint8_t> ReadBinaryFile(const std::string& path);

// Mixes interleaved stereo to mono.
std::vector<int16_t> ToMono(const std::vector<int16_t>& stereo);

// libxmp rendering of a module held in memory.
struct XmpRender {
    bool loaded = false;
    std::vector<int16_t> pcm;     // interleaved stereo at the given rate
    size_t loopFrame = 0;         // first frame after libxmp counted a loop (0: none)
    int durationMs = 0;           // libxmp's estimate of the sequence length
    int totalTimeMs = 0;          // frame info total time
};

// Renders up to `maxSeconds`, stopping `afterLoopSeconds` after the first
// loop when that is not negative.
XmpRender RenderWithXmp(const std::vector<uint8_t>& module, int rate, double maxSeconds, double afterLoopSeconds);
