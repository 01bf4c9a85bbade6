/*
 * Measures 16-bit audio held in memory and renders tracker modules to such audio with libxmp. The
 * level functions work on raw samples, while the frequency functions put one Hann window over the
 * whole signal and then probe it one frequency at a time. Those expect mono, so an interleaved
 * stereo render has to be mixed down first.
 */
#include "tests/data_audio/audio_measure.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

Levels MeasureLevels(const std::vector<int16_t>& s, size_t begin, size_t end) {
    // Cutting the end to the signal's length lets the default argument mean "all of it"; an empty
    // range leaves both levels at zero.
    end = std::min(end, s.size());
    Levels l;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        l.peak = std::max(l.peak, std::abs(static_cast<int>(s[i])));
        sum += static_cast<double>(s[i]) * s[i];
    }
    if (end > begin) l.rms = std::sqrt(sum / static_cast<double>(end - begin));
    return l;
}

double QuietestWindowRms(const std::vector<int16_t>& s, size_t window, size_t begin, size_t end) {
    end = std::min(end, s.size());
    // This start value is what comes back when no whole window fits. A remainder shorter than a
    // window is not measured.
    double quietest = 1e30;
    for (size_t w = begin; w + window <= end; w += window) quietest = std::min(quietest, MeasureLevels(s, w, w + window).rms);
    return quietest;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> HannWindowed(const std::vector<int16_t>& x) {
    const size_t n = x.size();
    std::vector<double> w(n);
    for (size_t i = 0; i < n; ++i) w[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * kPi * i / (n - 1)));
    return w;
}

// Spectral power at one frequency (Goertzel).
double PowerAt(const std::vector<double>& windowed, double rate, double f) {
    const double c = 2.0 * std::cos(2.0 * kPi * f / rate);
    double s1 = 0, s2 = 0;
    for (double v : windowed) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Squared magnitude from the last two states alone. It grows with the signal's length, so
    // compare it only between frequencies of the same signal.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

}  // namespace

double StrongestFrequency(const std::vector<int16_t>& x, double rate, double low, double high, double stepCents) {
    const std::vector<double> windowed = HannWindowed(x);
    double best = low, bestPower = -1.0;
    // Steps are equal in pitch, not in hertz: 100 cents multiplies f by about 1.0595. On a tie the
    // lower frequency stays, so silence returns `low`.
    for (double f = low; f <= high; f *= std::pow(2.0, stepCents / 1200.0)) {
        const double p = PowerAt(windowed, rate, f);
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

double SpectralCentroid(const std::vector<int16_t>& x, double rate, double low, double high, double stepCents) {
    const std::vector<double> windowed = HannWindowed(x);
    double sum = 0.0, weighted = 0.0;
    for (double f = low; f <= high; f *= std::pow(2.0, stepCents / 1200.0)) {
        const double p = PowerAt(windowed, rate, f);
        sum += p;
        weighted += p * f;
    }
    return sum > 0.0 ? weighted / sum : 0.0;
}

double CentsBetween(double a, double b) { return 1200.0 * std::log2(a / b); }

std::vector<uint8_t> ReadBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int16_t> ToMono(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> mono(stereo.size() / 2);
    // The sum is made in int, so two samples of 32767 do not overflow. Halving rounds towards
    // zero: -3 and 0 give -1.
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
    return mono;
}

XmpRender RenderWithXmp(const std::vector<uint8_t>& module, int rate, double maxSeconds, double afterLoopSeconds) {
    XmpRender r;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, module.data(), static_cast<long>(module.size())) != 0) {
        xmp_free_context(ctx);
        return r;
    }
    r.loaded = true;
    xmp_start_player(ctx, rate, 0);
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    r.durationMs = mi.seq_data[0].duration;
    const size_t maxFrames = static_cast<size_t>(maxSeconds * rate);
    std::vector<int16_t> buffer(1024 * 2);
    size_t stopAt = maxFrames;
    while (r.pcm.size() / 2 < stopAt) {
        if (xmp_play_buffer(ctx, buffer.data(), static_cast<int>(buffer.size() * sizeof(int16_t)), 0) != 0) break;
        r.pcm.insert(r.pcm.end(), buffer.begin(), buffer.end());
        xmp_frame_info fi;
        xmp_get_frame_info(ctx, &fi);
        r.totalTimeMs = fi.total_time;
        if (r.loopFrame == 0 && fi.loop_count > 0) {
            // The loop is noticed only after a whole buffer of 1024 frames, so this is the end of
            // that buffer, not the exact loop point. A loop inside the third buffer gives 3072.
            r.loopFrame = r.pcm.size() / 2;
            if (afterLoopSeconds >= 0) stopAt = std::min(maxFrames, r.loopFrame + static_cast<size_t>(afterLoopSeconds * rate));
        }
    }
    // The last buffer may run past the stop, so the surplus is cut; each frame is two samples.
    if (r.pcm.size() > stopAt * 2) r.pcm.resize(stopAt * 2);
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return r;
}
