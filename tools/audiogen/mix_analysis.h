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

// Index of the first interleaved sample that is not silent, or the size
// when all are.
size_t FirstSound(const std::vector<int16_t>& samples);

}  // namespace audiogen
