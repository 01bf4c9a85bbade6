/*
 * Supplies the numeric work of the synthesis: oscillators evaluated one frame at a time, filters,
 * and passes over whole buffers. The oscillators are pure functions of phase and increment, so the
 * caller keeps the time. Svf and Biquad carry their past from one Process call to the next, which
 * means one object per signal and frames fed in order; their Set methods change coefficients and
 * leave that past alone. The buffer passes rewrite the vector they are given, except Peak and
 * ToInt16, which only read it.
 */
#include "tools/audiogen/dsp.h"

#include <algorithm>
#include <cmath>

namespace dsp {

// Nonzero only within one increment either side of the wrap. Just after it the value is -(1 -
// t/dt)^2, rising from -1 to 0; just before it, a square rising from 0 to 1.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The raw ramp jumps from 1 to -1 at the wrap; subtracting the correction brings both sides to 0
// there, so the step is spread over two frames.
double Saw(double phase, double increment) {
    return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
}

double Pulse(double phase, double increment, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, increment);
    // Phase measured from the falling edge, wrapped into 0..1 for PolyBlep: phase 0.1 with width
    // 0.3 gives -0.2, hence 0.8.
    double shifted = phase - width;
    if (shifted < 0.0) shifted += 1.0;
    v -= PolyBlep(shifted, increment);
    // Keep the average at zero whatever the width.
    return v - (2.0 * width - 1.0);
}

void Svf::Set(double cutoffHz, double q, double rate) {
    // Keeps the tangent below its pole at half the rate. At 22050 Hz the highest cutoff is 9922.5
    // Hz, so callers may ask for more during a sweep.
    const double limit = 0.45 * rate;
    if (cutoffHz > limit) cutoffHz = limit;
    if (cutoffHz < 10.0) cutoffHz = 10.0;
    g_ = std::tan(kPi * cutoffHz / rate);
    k_ = 1.0 / (q < 0.1 ? 0.1 : q);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double Svf::Process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // The two integrator states move on only after v1 and v2 have both been computed from the old
    // ones.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
    return low;
}

void Biquad::SetShelf(double hz, double gainDb, double rate, bool high) {
    // Shelf of slope 1: A is the square root of the gain.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * std::min(hz, 0.45 * rate) / rate;
    const double cw = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
    const double root = 2.0 * std::sqrt(a) * alpha;
    // One set of formulas serves both shelves: the sign flips the cosine terms, which mirrors the
    // low shelf into a high one. At 0 dB, a is 1 and numerator equals denominator, so the signal
    // passes unchanged.
    const double sign = high ? -1.0 : 1.0;
    const double b0 = a * ((a + 1) - sign * (a - 1) * cw + root);
    const double b1 = sign * 2.0 * a * ((a - 1) - sign * (a + 1) * cw);
    const double b2 = a * ((a + 1) - sign * (a - 1) * cw - root);
    const double a0 = (a + 1) + sign * (a - 1) * cw + root;
    const double a1 = -sign * 2.0 * ((a - 1) + sign * (a + 1) * cw);
    const double a2 = (a + 1) + sign * (a - 1) * cw - root;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowShelf(double hz, double gainDb, double rate) { SetShelf(hz, gainDb, rate, false); }

void Biquad::SetHighShelf(double hz, double gainDb, double rate) { SetShelf(hz, gainDb, rate, true); }

void Biquad::SetPeak(double hz, double q, double gainDb, double rate) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * std::min(hz, 0.45 * rate) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    b0_ = (1.0 + alpha * a) / a0;
    b1_ = -2.0 * std::cos(w) / a0;
    b2_ = (1.0 - alpha * a) / a0;
    // In a bell the middle terms of numerator and denominator are equal, so the already normalised
    // value is reused.
    a1_ = b1_;
    a2_ = (1.0 - alpha / a) / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double Peak(const std::vector<float>& signal) {
    double peak = 0.0;
    for (float v : signal) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

std::vector<int16_t> ToInt16(const std::vector<float>& signal, double peak) {
    const double current = Peak(signal);
    // Scales up as well as down, so the level of the input does not matter. A peak of 0.97 puts
    // the loudest frame at 31784; a silent or empty signal takes 0 and avoids the division.
    const double scale = current > 0.0 ? peak * 32767.0 / current : 0.0;
    std::vector<int16_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        double v = std::round(signal[i] * scale);
        out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
    }
    return out;
}

void FadeEdges(std::vector<float>& signal, size_t fadeIn, size_t fadeOut) {
    const size_t n = signal.size();
    // Lengths are cut to the signal. The outermost frames are multiplied by exactly 0, and where
    // the two fades overlap both apply.
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    for (size_t i = 0; i < fadeIn; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

void CrossfadeLoop(std::vector<float>& signal, size_t loopStart, size_t loopLength, size_t fade) {
    // The source frames lie before the loop, so the fade cannot be longer than the onset.
    fade = std::min({fade, loopStart, loopLength});
    if (fade == 0 || loopStart + loopLength > signal.size()) return;
    const size_t end = loopStart + loopLength;
    for (size_t i = 0; i < fade; ++i) {
        // The weight runs from 1/513 to 512/513 for a fade of 512. The last loop frame is then
        // almost the frame before loopStart, whose natural successor is loopStart.
        const double w = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
        const size_t dst = end - fade + i;
        const size_t src = loopStart - fade + i;
        signal[dst] = static_cast<float>(signal[dst] * (1.0 - w) + signal[src] * w);
    }
}

void AddHall(std::vector<float>& signal, double rate, double decaySeconds, double tailSeconds, double wet) {
    // Comb delays with no common factor spread the echoes evenly; the
    // all-passes smear them into a wash.
    static const double kCombSeconds[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    static const double kAllPassSeconds[2] = {0.0050, 0.0017};
    constexpr double kAllPassGain = 0.7;
    const size_t dryFrames = signal.size();
    signal.resize(dryFrames + static_cast<size_t>(tailSeconds * rate), 0.0f);
    std::vector<double> wetSignal(signal.size(), 0.0);
    for (double seconds : kCombSeconds) {
        // Must come to at least one frame, since pos is taken modulo delay; the same holds for the
        // all-passes.
        const size_t delay = static_cast<size_t>(seconds * rate);
        // Each pass round the loop loses delay/decay of the 60 dB.
        const double feedback = std::pow(10.0, -3.0 * seconds / decaySeconds);
        std::vector<double> line(delay, 0.0);
        size_t pos = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            // Read before write: the slot holds what went in `delay` frames ago.
            const double out = line[pos];
            line[pos] = signal[i] + feedback * out;
            pos = (pos + 1) % delay;
            wetSignal[i] += 0.25 * out;
        }
    }
    for (double seconds : kAllPassSeconds) {
        const size_t delay = static_cast<size_t>(seconds * rate);
        std::vector<double> line(delay, 0.0);
        size_t pos = 0;
        for (double& x : wetSignal) {
            const double delayed = line[pos];
            const double in = x + kAllPassGain * delayed;
            line[pos] = in;
            pos = (pos + 1) % delay;
            x = delayed - kAllPassGain * in;
        }
    }
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>((1.0 - wet) * signal[i] + wet * wetSignal[i]);
}

}  // namespace dsp
