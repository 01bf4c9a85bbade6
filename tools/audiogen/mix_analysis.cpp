/*
 * Measures 16-bit interleaved stereo sound: levels, stereo correlation, spectrum and loudness over
 * time. Level figures come straight from sample sums through StereoRms and Dbfs, while brightness,
 * centroid and third-octave bands are read from the power that AddSpectrum gathers with one shared
 * FFT. Speaker-band levels take a third path, running the samples in time order through a filter
 * per channel. Silence and empty input give fixed values, such as -200 dB for a level of zero, so
 * that no logarithm or division meets a zero.
 */
#include "tools/audiogen/mix_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "tools/audiogen/dsp.h"

namespace audiogen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFullScale = 32767.0;
constexpr size_t kFftSize = 4096;
constexpr size_t kSpectrumBins = kFftSize / 2;

// In-place radix-2 FFT of kFftSize points, with its tables made once.
class Fft {
public:
    Fft() : twiddles_(kFftSize / 2), reversed_(kFftSize) {
        for (size_t k = 0; k < kFftSize / 2; ++k)
            twiddles_[k] = std::polar(1.0, -2.0 * kPi * static_cast<double>(k) / static_cast<double>(kFftSize));
        // Counts j upwards with its bits mirrored: the carry starts at the top bit and runs down.
        // So i = 1, 2, 3 give j = 2048, 1024, 3072.
        for (size_t i = 0, j = 0; i < kFftSize; ++i) {
            reversed_[i] = j;
            size_t bit = kFftSize >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
        }
    }

    // Expects exactly kFftSize points and leaves the result unscaled.
    void Transform(std::vector<std::complex<double>>& a) const {
        for (size_t i = 0; i < kFftSize; ++i)
            if (i < reversed_[i]) std::swap(a[i], a[reversed_[i]]);
        for (size_t length = 2; length <= kFftSize; length <<= 1) {
            const size_t half = length / 2;
            // A shorter stage steps through the one full-size table in strides: length 8 uses
            // every 512th twiddle.
            const size_t stride = kFftSize / length;
            for (size_t start = 0; start < kFftSize; start += length)
                for (size_t k = 0; k < half; ++k) {
                    const std::complex<double> odd = a[start + k + half] * twiddles_[k * stride];
                    // The difference is written first because it still needs the old a[start + k],
                    // which the next line overwrites.
                    a[start + k + half] = a[start + k] - odd;
                    a[start + k] += odd;
                }
        }
    }

private:
    std::vector<std::complex<double>> twiddles_;
    std::vector<size_t> reversed_;
};

// Adds the power spectra of both channels, frame by frame (Hann windows, no
// overlap), into `power` (kSpectrumBins bins of rate / kFftSize Hz). One
// complex transform carries both channels: left as the real part, right as
// the imaginary part.
void AddSpectrum(const std::vector<int16_t>& stereo, std::vector<double>& power) {
    // Built on the first call and then shared; Transform is const and works only in the caller's
    // buffer.
    static const Fft fft;
    const size_t frames = stereo.size() / 2;
    std::vector<double> window(kFftSize);
    for (size_t i = 0; i < kFftSize; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (kFftSize - 1));
    std::vector<std::complex<double>> bins(kFftSize);
    // Starts from zero, so the result covers this sound alone, whatever the vector held.
    power.assign(kSpectrumBins, 0.0);
    // The last frame is filled up with silence, so a short sound counts too.
    for (size_t start = 0; start < frames; start += kFftSize) {
        for (size_t i = 0; i < kFftSize; ++i) {
            const bool inside = start + i < frames;
            bins[i] = inside ? std::complex<double>(stereo[2 * (start + i)] * window[i], stereo[2 * (start + i) + 1] * window[i])
                             : 0.0;
        }
        fft.Transform(bins);
        // Bin 0 stays at zero, which keeps a constant offset out of the sums; its mirror index
        // would also lie past the end of bins.
        for (size_t k = 1; k < kSpectrumBins; ++k) {
            const std::complex<double> z = bins[k];
            // For real inputs, bin k holds L + iR and the conjugate of its mirror bin holds L -
            // iR. Their sum is 2L and their difference 2iR, so the squared magnitudes are four
            // times too large, hence the 0.25.
            const std::complex<double> mirror = std::conj(bins[kFftSize - k]);
            power[k] += 0.25 * (std::norm(z + mirror) + std::norm(z - mirror));  // left plus right
        }
    }
}

double BinHz(size_t k, int rate) { return static_cast<double>(k) * rate / kFftSize; }

// A fourth-order band-pass: two Butterworth high-pass and two low-pass
// sections.
class BandPass {
public:
    BandPass(double lowHz, double highHz, double rate) {
        for (dsp::Svf& f : highs_) f.Set(lowHz, kButterworthQ, rate);
        for (dsp::Svf& f : lows_) f.Set(highHz, kButterworthQ, rate);
    }
    double Process(double x) {
        for (dsp::Svf& f : highs_) {
            f.Process(x);
            x = f.high;
        }
        for (dsp::Svf& f : lows_) x = f.Process(x);
        return x;
    }

private:
    static constexpr double kButterworthQ = 0.7071;
    dsp::Svf highs_[2], lows_[2];
};

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// Divides by the count, not the count less one, so a single value has deviation 0.
double StandardDeviation(const std::vector<double>& values) {
    const double mean = Mean(values);
    double sum = 0.0;
    for (double v : values) sum += (v - mean) * (v - mean);
    return values.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(values.size()));
}

}  // namespace

// A level of 3276.7 gives -20 dB. A sample of -32768 lands a hair above 0 dB, since full scale is
// 32767.
double Dbfs(double level) { return level > 0.0 ? 20.0 * std::log10(level / kFullScale) : -200.0; }

double StereoRms(const std::vector<int16_t>& stereo, size_t firstFrame, size_t endFrame) {
    // An end past the sound is cut back to it, and the check below then guards the unsigned
    // subtraction and the division.
    endFrame = std::min(endFrame, stereo.size() / 2);
    if (endFrame <= firstFrame) return 0.0;
    double sum = 0.0;
    for (size_t i = 2 * firstFrame; i < 2 * endFrame; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
    return std::sqrt(sum / static_cast<double>(2 * (endFrame - firstFrame)));
}

MixFigures MeasureMix(const std::vector<int16_t>& stereo, int rate) {
    MixFigures f;
    const size_t frames = stereo.size() / 2;
    if (frames == 0) return f;
    int peak = 0;
    double ll = 0.0, rr = 0.0, lr = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double l = stereo[2 * i], r = stereo[2 * i + 1];
        ll += l * l;
        rr += r * r;
        lr += l * r;
    }
    for (const int16_t sample : stereo) {
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        const int size = std::abs(static_cast<int>(sample));
        peak = std::max(peak, size);
        if (size >= 32767) ++f.clippedSamples;
    }
    f.rmsDbfs = Dbfs(std::sqrt((ll + rr) / static_cast<double>(2 * frames)));
    f.peakDbfs = Dbfs(peak);
    // Opposite channels give -1. When either channel is silent the quotient is undefined, and the
    // sound counts as mono.
    f.correlation = ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 1.0;
    std::vector<double> power;
    AddSpectrum(stereo, power);
    double total = 0.0, bright = 0.0, weightedHz = 0.0;
    for (size_t k = 1; k < power.size(); ++k) {
        const double hz = BinHz(k, rate);
        total += power[k];
        weightedHz += power[k] * hz;
        if (hz >= kBrightHz) bright += power[k];
    }
    if (total > 0.0) {
        f.brightShare = bright / total;
        f.centroidHz = weightedHz / total;
    }
    return f;
}

double OpeningDipDb(const std::vector<int16_t>& stereo, int rate, double seconds, double windowSeconds) {
    const size_t frames = stereo.size() / 2;
    const double whole = StereoRms(stereo, 0, frames);
    const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * rate));
    const size_t end = std::min(frames, static_cast<size_t>(seconds * rate));
    // Starting from the whole piece's level caps the result at 0 dB, which is also the answer when
    // no full window fits. An opening window at half the whole RMS gives about -6 dB.
    double quietest = whole;
    for (size_t w = 0; w + window <= end; w += window) quietest = std::min(quietest, StereoRms(stereo, w, w + window));
    if (whole <= 0.0) return 0.0;
    return quietest > 0.0 ? 20.0 * std::log10(quietest / whole) : -200.0;
}

// Counts samples, not frames: for {0, 5} the result is 1, the right channel of the first frame.
size_t FirstSound(const std::vector<int16_t>& samples) {
    const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    return static_cast<size_t>(first - samples.begin());
}


std::vector<double> BandWindowLevelsDb(const std::vector<int16_t>& stereo, int rate, double lowHz, double highHz,
                                       double windowSeconds) {
    // At least one frame, or the counter below would never match the window and no level would be
    // stored until the end.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(std::lround(windowSeconds * rate)));
    // The filters run on across window borders without a reset, so a border causes no click of its
    // own.
    BandPass left(lowHz, highHz, rate), right(lowHz, highHz, rate);
    std::vector<double> levels;
    double sum = 0.0;
    size_t inWindow = 0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const double l = left.Process(stereo[i]), r = right.Process(stereo[i + 1]);
        sum += l * l + r * r;
        if (++inWindow == window) {
            levels.push_back(Dbfs(std::sqrt(sum / static_cast<double>(2 * window))));
            sum = 0.0;
            inWindow = 0;
        }
    }
    // A last, shorter window counts as one followed by silence: a sound
    // shorter than a window still has a level.
    if (inWindow > 0) levels.push_back(Dbfs(std::sqrt(sum / static_cast<double>(2 * window))));
    return levels;
}

std::vector<double> SpeakerMomentLevelsDb(const std::vector<int16_t>& stereo, int rate) {
    return BandWindowLevelsDb(stereo, rate, kSpeakerLowHz, kSpeakerHighHz, kMomentSeconds);
}

double Loudest(const std::vector<double>& values) {
    return values.empty() ? -200.0 : *std::max_element(values.begin(), values.end());
}

// Takes a copy because nth_element reorders it. With an even count the upper middle value is
// returned: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    return values[middle];
}

double LoudnessSpreadDb(const std::vector<int16_t>& stereo, int rate) {
    std::vector<double> seconds;
    const size_t frames = stereo.size() / 2;
    for (size_t start = 0; start + static_cast<size_t>(rate) <= frames; start += static_cast<size_t>(rate)) {
        const double level = Dbfs(StereoRms(stereo, start, start + static_cast<size_t>(rate)));
        // A silent second would enter as -200 dB and swamp the deviation of the audible ones.
        if (level > kSilentDbfs) seconds.push_back(level);
    }
    return StandardDeviation(seconds);
}

std::vector<double> ThirdOctaveSpectrumDb(const std::vector<int16_t>& stereo, int rate) {
    std::vector<double> power;
    AddSpectrum(stereo, power);
    std::vector<double> bands;
    for (int band = 0; band < kThirdOctaveBands; ++band) {
        const double centre = kLowestBandHz * std::pow(2.0, band / 3.0);
        // Edges lie a sixth of an octave either side of the centre, so neighbouring bands meet;
        // the first runs from about 44.5 to 56.1 Hz. The half-open test below keeps a bin on a
        // shared edge from counting twice.
        const double low = centre * std::pow(2.0, -1.0 / 6.0), high = centre * std::pow(2.0, 1.0 / 6.0);
        double sum = 0.0;
        for (size_t k = 1; k < power.size(); ++k) {
            const double hz = BinHz(k, rate);
            if (hz >= low && hz < high) sum += power[k];
        }
        bands.push_back(sum > 0.0 ? 10.0 * std::log10(sum) : -200.0);
    }
    return bands;
}

double SpectralDistanceDb(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> difference;
    // Only bands present in both are compared. A constant offset vanishes in the deviation: {10,
    // 20} against {4, 14} differs by {6, 6}, distance 0. That also cancels the larger power sums
    // of a longer piece.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) difference.push_back(a[i] - b[i]);
    return StandardDeviation(difference);
}

}  // namespace audiogen
