// Figures of rendered audio as a listener would judge the mix: loudness and
// peak, how much of the energy is bright (above 2 kHz), where the spectrum's
// centre lies, how wide the stereo image is, and how a piece opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiogen {

constexpr double kBrightHz = 2000.0;

struct MixFigures {
    double rmsDbfs = -200.0;      // root mean square of both channels, dB below full scale
    double peakDbfs = -200.0;     // largest sample
    long clippedSamples = 0;      // samples at full scale (either sign)
    double brightShare = 0.0;     // share of the spectral energy above kBrightHz
    double centroidHz = 0.0;      // power-weighted mean frequency
    double correlation = 1.0;     // left against right (1: mono, 0: unrelated)
};

// Figures of interleaved stereo samples at `rate` Hz.
MixFigures MeasureMix(const std::vector<int16_t>& stereo, int rate);

// Decibels of a level against 16-bit full scale (32767).
double Dbfs(double level);

// Root mean square of interleaved stereo frames [firstFrame, endFrame).
double StereoRms(const std::vector<int16_t>& stereo, size_t firstFrame, size_t endFrame);

// The quietest of the windows of `windowSeconds` that tile the first
// `seconds` of the piece, in dB against the whole piece's RMS: how far the
// opening falls below the piece's own level (0 or more: never quieter).
double OpeningDipDb(const std::vector<int16_t>& stereo, int rate, double seconds, double windowSeconds);

// Levels, in dBFS, of the consecutive windows of `windowSeconds` of the sound
// band-limited to [lowHz, highHz] (fourth-order slopes, both channels): what
// a small speaker gives of it, moment by moment. A last, shorter window is
// measured as if silence followed.
std::vector<double> BandWindowLevelsDb(const std::vector<int16_t>& stereo, int rate, double lowHz, double highHz,
                                       double windowSeconds);

// The band small speakers give, and the moments in which an effect is
// heard over the music: BandWindowLevelsDb in that band, 100 ms at a time.
constexpr double kSpeakerLowHz = 125.0;
constexpr double kSpeakerHighHz = 8000.0;
constexpr double kMomentSeconds = 0.1;
std::vector<double> SpeakerMomentLevelsDb(const std::vector<int16_t>& stereo, int rate);

double Median(std::vector<double> values);
double Loudest(const std::vector<double>& values);  // -200 when empty

// How much a piece's loudness moves: the standard deviation, in dB, of the
// RMS levels of its whole seconds (silent seconds left out).
constexpr double kSilentDbfs = -70.0;
double LoudnessSpreadDb(const std::vector<int16_t>& stereo, int rate);

// The long-term spectrum in third-octave bands from kLowestBandHz up, in dB
// (of summed power, unscaled), both channels together.
constexpr double kLowestBandHz = 50.0;
constexpr int kThirdOctaveBands = 25;  // 50 Hz .. 12.5 kHz
std::vector<double> ThirdOctaveSpectrumDb(const std::vector<int16_t>& stereo, int rate);

// How differently two pieces are coloured: the standard deviation over the
// bands of the difference of their spectra in dB, so that a piece that is
// only louder or quieter is at distance 0.
double SpectralDistanceDb(const std::vector<double>& a, const std::vector<double>& b);

// Index of the first interleaved sample that is not silent, or the size
// when all are.
size_t FirstSound(const std::vector<int16_t>& samples);

}  // namespace audiogen
