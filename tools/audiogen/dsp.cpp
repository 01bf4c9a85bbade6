/*
 * Supplies the oscillators, filter and sample conversions used to synthesize sounds. Saw and Pulse
 * build naive waves and smooth their jumps with PolyBlep, with phase and increment measured in
 * cycles. Svf keeps its state between calls to Process, while the remaining functions work on
 * whole signals.
 */
#include "tools/audiogen/dsp.h"

#include <algorithm>

namespace dsp {

// Nonzero only within one frame of the wrap: it climbs from 0 to 1 just before it and from -1 back
// to 0 just after.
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

double Saw(double phase, double increment) {
    return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
}

double Pulse(double phase, double increment, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, increment);
    // Moves the falling edge to phase 0, where PolyBlep expects a step: with width 0.3, phase 0.29
    // becomes 0.99.
    double shifted = phase - width;
    if (shifted < 0.0) shifted += 1.0;
    v -= PolyBlep(shifted, increment);
    // Keep the average at zero whatever the width.
    return v - (2.0 * width - 1.0);
}

// Changes the coefficients but not the filter's state, so it can be called for each frame of a
// sweep. The cutoff stays below half the rate, where the tangent would grow without bound.
void Svf::Set(double cutoffHz, double q, double rate) {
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
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
    return low;
}

double Peak(const std::vector<float>& signal) {
    double peak = 0.0;
    for (float v : signal) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

std::vector<int16_t> ToInt16(const std::vector<float>& signal, double peak) {
    const double current = Peak(signal);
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
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    for (size_t i = 0; i < fadeIn; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

void CrossfadeLoop(std::vector<float>& signal, size_t loopStart, size_t loopLength, size_t fade) {
    // The frames blended in lie before loopStart, so the fade cannot be longer than that.
    fade = std::min({fade, loopStart, loopLength});
    if (fade == 0 || loopStart + loopLength > signal.size()) return;
    const size_t end = loopStart + loopLength;
    for (size_t i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
        const size_t dst = end - fade + i;
        const size_t src = loopStart - fade + i;
        signal[dst] = static_cast<float>(signal[dst] * (1.0 - w) + signal[src] * w);
    }
}

}  // namespace dsp
