// Small building blocks of sound synthesis: a seeded random generator,
// band-limited oscillators, filters and conversions to 16-bit samples.
// Everything is deterministic: the same calls give the same numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace dsp {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// SplitMix64: small, fast and fully defined by its seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }

private:
    uint64_t state_;
};

// Phase in [0, 1) of a wave of `frequency` Hz after `frame` frames at `rate`.
// Computed from the frame number rather than accumulated, so a frequency that
// is a whole multiple of rate / N repeats exactly every N frames.
inline double PhaseAt(int64_t frame, double frequency, double rate, double offset = 0.0) {
    double p = std::fmod(static_cast<double>(frame) * frequency, rate) / rate + offset;
    return p - std::floor(p);
}

// The polynomial correction that removes most aliasing at a step of a wave.
double PolyBlep(double phase, double increment);

// Band-limited sawtooth (-1..1) and pulse (-1..1) at a phase with the given
// per-frame increment.
double Saw(double phase, double increment);
double Pulse(double phase, double increment, double width);

// State-variable filter (topology-preserving form): stable at any setting.
class Svf {
public:
    void Set(double cutoffHz, double q, double rate);
    // Returns the low-pass output; band- and high-pass are kept for reading.
    double Process(double x);
    double low = 0, band = 0, high = 0;

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

class OnePoleLowPass {
public:
    void Set(double cutoffHz, double rate) { a_ = 1.0 - std::exp(-kTwoPi * cutoffHz / rate); }
    double Process(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 1, y_ = 0;
};

class OnePoleHighPass {
public:
    void Set(double cutoffHz, double rate) { low_.Set(cutoffHz, rate); }
    double Process(double x) { return x - low_.Process(x); }

private:
    OnePoleLowPass low_;
};

// A second-order section (direct form I), set as a shelf or a bell of the
// usual equaliser shapes; gains in dB.
class Biquad {
public:
    void SetLowShelf(double hz, double gainDb, double rate);
    void SetHighShelf(double hz, double gainDb, double rate);
    void SetPeak(double hz, double q, double gainDb, double rate);
    double Process(double x);

private:
    void SetShelf(double hz, double gainDb, double rate, bool high);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Peak absolute value of a signal.
double Peak(const std::vector<float>& signal);

// Scales the signal so that its peak is `peak` (0..1 of full scale) and
// converts it to 16-bit values. A silent signal stays silent.
std::vector<int16_t> ToInt16(const std::vector<float>& signal, double peak);

// Fades the first and last frames in and out linearly (no clicks at the ends).
void FadeEdges(std::vector<float>& signal, size_t fadeInFrames, size_t fadeOutFrames);

// Makes the region [loopStart, loopStart + loopLength) loop without a click:
// its last `fade` frames are cross-faded with the frames just before the loop
// start, so the end of the loop flows into its beginning.
void CrossfadeLoop(std::vector<float>& signal, size_t loopStart, size_t loopLength, size_t fade);

// Adds a hall to a one-shot sound: the signal is extended by `tailSeconds`
// and a diffuse reverberation (parallel feedback combs into all-passes) that
// dies away by 60 dB in `decaySeconds` is mixed in at `wet` (0..1).
void AddHall(std::vector<float>& signal, double rate, double decaySeconds, double tailSeconds, double wet);

}  // namespace dsp
