#include "tools/audiogen/sound_effects.h"

#include <algorithm>
#include <cmath>

#include "tools/audiogen/dsp.h"

namespace audiogen {
namespace {

using dsp::kTwoPi;
constexpr double kRate = kEffectRate;

// Rounds instead of truncating, so a product that falls just under a whole number does not lose a
// sample; 0.07 s gives 3087.
std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f);
}

double Time(size_t i) { return static_cast<double>(i) / kRate; }

// One struck note of the chime: a sweet FM tone (ratio 2) with a short
// inharmonic shimmer on top.
double ChimeNote(double t, double f) {
    // Lets TagChime sum all four notes at every sample: a note stays silent until its start, where
    // the decays would otherwise exceed 1.
    if (t < 0.0) return 0.0;
    const double attack = std::min(1.0, t / 0.002);
    // The modulation index falls from 1.05 towards 0.15, so the note starts bright and soon nears
    // a plain sine.
    const double index = 0.9 * std::exp(-t / 0.08) + 0.15;
    const double tone = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * 2.0 * f * t)) * std::exp(-t / 0.32);
    const double shimmer = 0.18 * std::sin(kTwoPi * 4.17 * f * t) * std::exp(-t / 0.05);
    return attack * (tone + shimmer);
}

}  // namespace

std::vector<int16_t> MenuClick() {
    std::vector<float> s = Silence(0.07);
    dsp::Rng rng(0xC11C);
    dsp::OnePoleHighPass hp;
    hp.Set(2500.0, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double body = 0.8 * std::sin(kTwoPi * 1480.0 * t) * std::exp(-t / 0.018) +
                            0.35 * std::sin(kTwoPi * 3150.0 * t) * std::exp(-t / 0.008);
        const double tick = 0.5 * hp.Process(rng.Signed()) * std::exp(-t / 0.0015);
        s[i] = static_cast<float>((body + tick) * std::min(1.0, t / 0.0003));
    }
    dsp::FadeEdges(s, 0, 200);
    return dsp::ToInt16(s, 0.93);
}

std::vector<int16_t> TagChime() {
    std::vector<float> s = Silence(0.9);
    // A rising major arpeggio: C6, E6, G6, then C7 held.
    const double notes[4] = {1046.5, 1318.5, 1568.0, 2093.0};
    const double starts[4] = {0.0, 0.05, 0.10, 0.15};
    const double gains[4] = {0.6, 0.65, 0.7, 0.9};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        double x = 0.0;
        for (int n = 0; n < 4; ++n) x += gains[n] * ChimeNote(t - starts[n], notes[n]);
        s[i] = static_cast<float>(x);
    }
    // At 0.9 s the last note, started at 0.15 s, has decayed only to exp(-0.75 / 0.32), about
    // 0.10, so the sound would otherwise break off audibly.
    dsp::FadeEdges(s, 0, 2000);
    return dsp::ToInt16(s, 0.57);
}

// The explosion: a hard crack, a body of noise that falls from bright to
// dark, debris crackling as it thins out, and under it all a falling thump
// and a dark rumble. Saturated, so that the crack and the body, which small
// speakers give, carry most of the level.
std::vector<int16_t> Explosion() {
    std::vector<float> s = Silence(1.4);
    dsp::Rng rng(0xB00);
    dsp::OnePoleHighPass crackFilter;
    crackFilter.Set(900.0, kRate);
    dsp::Svf bodyFilter;
    dsp::Svf debrisFilter;
    debrisFilter.Set(2600.0, 1.4, kRate);
    dsp::OnePoleLowPass rumbleFilter;
    rumbleFilter.Set(120.0, kRate);
    double thumpPhase = 0.0;
    double debrisEnvelope = 0.0;
    const double debrisDecay = std::exp(-1.0 / (0.006 * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double attack = std::min(1.0, t / 0.002);
        const double crack = 1.3 * crackFilter.Process(rng.Signed()) * std::exp(-t / 0.015);
        bodyFilter.Set(280.0 + 2400.0 * std::exp(-t / 0.16), 0.8, kRate);
        bodyFilter.Process(rng.Signed());
        const double body = 3.0 * bodyFilter.band * std::exp(-t / 0.32);
        // Debris: sharp crackles that come thick at first and thin out.
        debrisEnvelope *= debrisDecay;
        if (t < 0.9 && rng.Unit() < 0.0022 * (1.0 - t / 0.9)) debrisEnvelope = 0.5 + rng.Unit();
        debrisFilter.Process(rng.Signed());
        const double debris = 2.5 * debrisEnvelope * debrisFilter.band * std::min(1.0, t / 0.04);
        thumpPhase += (38.0 + 55.0 * std::exp(-t / 0.12)) / kRate;
        const double thump = 0.9 * std::sin(kTwoPi * thumpPhase) * std::exp(-t / 0.5) +
                             2.2 * rumbleFilter.Process(rng.Signed()) * std::exp(-t / 0.6);
        s[i] = static_cast<float>(std::tanh(1.1 * attack * (crack + body + debris + thump)));
    }
    dsp::FadeEdges(s, 0, 6000);
    return dsp::ToInt16(s, 0.56);
}

std::vector<int16_t> PowerUp() {
    std::vector<float> s = Silence(1.0);
    dsp::Svf filter;
    dsp::OnePoleLowPass arpSoften;
    arpSoften.Set(5000.0, kRate);
    double sweepPhase = 0.0, sweepPhase2 = 0.0, arpPhase = 0.0;
    // An arpeggio climbing two octaves of a major chord under the sweep.
    const double arp[8] = {440.0, 554.4, 659.3, 880.0, 1108.7, 1318.5, 1760.0, 2217.5};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double rise = std::min(1.0, t / 0.8);
        const double f = 220.0 * std::pow(8.0, rise) * (1.0 + 0.012 * std::sin(kTwoPi * 11.0 * t));
        sweepPhase += f / kRate;
        sweepPhase2 += f * 1.007 / kRate;
        sweepPhase -= std::floor(sweepPhase);
        sweepPhase2 -= std::floor(sweepPhase2);
        const double sweep = 0.5 * (dsp::Saw(sweepPhase, f / kRate) + dsp::Saw(sweepPhase2, f * 1.007 / kRate));
        filter.Set(f * 4.0, 1.4, kRate);
        const double bright = filter.Process(sweep);

        const int step = std::min(7, static_cast<int>(t / 0.075));
        const double fa = arp[step];
        arpPhase += fa / kRate;
        arpPhase -= std::floor(arpPhase);
        const double noteTime = t - step * 0.075;
        const double arpTone = 0.45 * arpSoften.Process(dsp::Pulse(arpPhase, fa / kRate, 0.25)) * std::exp(-noteTime / 0.06);

        const double amp = std::min(1.0, t / 0.01) * (t > 0.75 ? std::exp(-(t - 0.75) / 0.08) : 1.0);
        s[i] = static_cast<float>(amp * (0.7 * bright + arpTone));
    }
    dsp::FadeEdges(s, 0, 1500);
    return dsp::ToInt16(s, 0.56);
}

}  // namespace audiogen
