/*
 * Synthesises every instrument from formulas, with no recorded sound. BuildInstrument picks a
 * recipe for a timbre: a melodic one renders a wave for each of a few base pitches, a drum renders
 * a single one. The float frames then go through the tone equaliser, the edge fades or loop
 * crossfade, and the conversion to 16 bits, in that order, before TuneSample works out the note
 * offsets that make keys sound at pitch. Random generators have fixed seeds, so the same timbre
 * and tone give the same samples again. Renderers for looped sounds must have finished every onset
 * sweep before the loop starts.
 */
#include "tools/audiogen/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/audiogen/dsp.h"

namespace audiogen {
namespace {

using dsp::kTwoPi;

// MIDI note 69 is 440 Hz and twelve notes double it, so 60 gives about 261.63 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A wave made for one base pitch: its frames and the frequency it really has
// (which may differ a little from the one asked for).
struct Wave {
    std::vector<float> frames;
    // MakeMelodicSample tunes by this value, so a renderer that cannot hit the requested pitch
    // must report the one it made.
    double frequency = 0.0;
};

// How a melodic sample is laid out: `attack` seconds of onset, then a loop of
// `loop` seconds whose wave repeats exactly; or, when `loop` is 0, a single
// sound of `attack` seconds that dies away by itself.
struct Layout {
    // Also sets the ceiling for partials: the filters and the renderers that drop partials stop at
    // 0.45 of it.
    double rate = 22050.0;
    double attack = 0.3;
    double loop = 1.0;
};

// Renders a wave of `frequency` Hz into `frames` frames. `detuneStep` is the
// smallest frequency step that keeps the loop seamless (rate / loop frames).
using WaveRenderer = std::function<Wave(double frequency, double detuneStep, double rate, size_t frames)>;

// Runs a sound through the tone's equaliser. A looped wave stays seamless:
// the filters settle during the onset, and the loop's input repeats.
// Returns the peak (0..1 of full scale) the sound is to be written at: the
// cuts of the tone keep their effect on the instrument's level, and a boost
// never takes it past `peak`.
double ApplyTone(std::vector<float>& frames, double rate, const Tone& tone, double peak) {
    // A default tone skips the filters altogether and leaves the frames untouched.
    if (tone == Tone{}) return peak;
    // Both peaks are needed because ToInt16 later scales the wave to whatever peak it is told,
    // which would undo a cut.
    const double before = dsp::Peak(frames);
    constexpr double kMidQ = 0.7;
    dsp::Biquad low, mid, high;
    low.SetLowShelf(kToneLowHz, tone.lowDb, rate);
    mid.SetPeak(tone.midHz, kMidQ, tone.midDb, rate);
    high.SetHighShelf(kToneHighHz, tone.highDb, rate);
    for (float& x : frames) x = static_cast<float>(high.Process(mid.Process(low.Process(x))));
    const double after = dsp::Peak(frames);
    // A cut that takes the peak from 1.0 to 0.5 turns a target of 0.97 into 0.485. The first test
    // keeps a silent wave from dividing by zero.
    return before > 0.0 && after < before ? peak * after / before : peak;
}

constexpr double kMelodicPeak = 0.97;

// Renders one base pitch and makes it playable: snaps the pitch to the loop, renders onset and
// loop in one run, shapes the ends and records the tuning.
xm::Sample MakeMelodicSample(const std::string& name, int baseMidi, const Layout& layout, const WaveRenderer& render,
                             const Tone& tone) {
    const double targetHz = MidiHz(baseMidi);
    const size_t attackFrames = static_cast<size_t>(std::lround(layout.attack * layout.rate));
    const size_t loopFrames = static_cast<size_t>(std::lround(layout.loop * layout.rate));
    double frequency = targetHz;
    double step = 0.0;
    if (loopFrames > 0) {
        // A whole number of cycles in the loop keeps it seamless.
        step = layout.rate / static_cast<double>(loopFrames);
        // With a one-second loop the step is 1 Hz, so MIDI 62 (293.66 Hz) becomes 294 Hz, 294
        // cycles in the loop. The lower bound of one cycle keeps the frequency from rounding to 0.
        frequency = std::max(1.0, std::round(targetHz / step)) * step;
    }
    Wave wave = render(frequency, step, layout.rate, attackFrames + loopFrames);
    // Comes before the fades and the crossfade, so that these act on the filtered wave and its
    // ends really reach zero.
    const double peak = ApplyTone(wave.frames, layout.rate, tone, kMelodicPeak);
    xm::Sample s;
    s.name = name;
    if (loopFrames > 0) {
        // Only the start is faded: a fade at the end would leave a dip in every pass of the loop.
        dsp::FadeEdges(wave.frames, 32, 0);
        // A loop of 22050 frames gets the full 512; a short one gets at most an eighth of itself.
        dsp::CrossfadeLoop(wave.frames, attackFrames, loopFrames, std::min<size_t>(loopFrames / 8, 512));
        s.loop = xm::LoopType::Forward;
        s.loopStart = static_cast<uint32_t>(attackFrames);
        s.loopLength = static_cast<uint32_t>(loopFrames);
    } else {
        // A single sound may still be ringing when its frames run out, so the last tenth is
        // brought down to zero.
        dsp::FadeEdges(wave.frames, 16, wave.frames.size() / 10);
    }
    s.data16 = dsp::ToInt16(wave.frames, peak);
    // Uses the frequency actually rendered, so the small shift made for the loop is taken out
    // again on playback.
    const Tuning t = TuneSample(layout.rate, wave.frequency, MidiHz(60));
    s.relativeNote = t.relativeNote;
    s.finetune = t.finetune;
    return s;
}

// Takes the frames by value because they are filtered and faded in place. Drums have no loop and
// no pitch of their own.
xm::Sample MakeDrumSample(const std::string& name, double rate, std::vector<float> frames, double peak, const Tone& tone) {
    peak = ApplyTone(frames, rate, tone, peak);
    // There is no fade in, which would blunt the hit. A kick of 19845 frames gets the limit of
    // 2000; the short shaker, 7056 frames, gets an eighth, 882.
    dsp::FadeEdges(frames, 0, std::min<size_t>(frames.size() / 8, 2000));
    xm::Sample s;
    s.name = name;
    s.data16 = dsp::ToInt16(frames, peak);
    // Equal frequencies leave only the ratio of the rates, so C-4 plays the drum at its own speed:
    // 44100 Hz gives relative note 29 and finetune -28.
    const Tuning t = TuneSample(rate, 1.0, 1.0);
    s.relativeNote = t.relativeNote;
    s.finetune = t.finetune;
    return s;
}

// Volume envelope in ticks (about 50 a second): rise, fall to a sustained
// level held until key-off, then release.
xm::Envelope Adsr(int attack, int decay, int sustain, int release) {
    xm::Envelope e;
    e.enabled = true;
    e.sustain = true;
    uint16_t t = 0;
    // Without an attack the envelope starts straight at 64, with no second point at tick 0.
    // Adsr(1, 12, 50, 8) gives the points (0, 0), (1, 64), (13, 50), (21, 0).
    if (attack > 0) {
        e.points.push_back({0, 0});
        t = static_cast<uint16_t>(attack);
    }
    e.points.push_back({t, 64});
    // At least one tick for decay and release keeps the points' times strictly rising.
    t = static_cast<uint16_t>(t + std::max(1, decay));
    e.points.push_back({t, static_cast<uint16_t>(sustain)});
    // Taken before the release point is added, so it is the index of the decay's end: 2 in the
    // case with an attack, 1 without.
    e.sustainPoint = static_cast<uint8_t>(e.points.size() - 1);
    t = static_cast<uint16_t>(t + std::max(1, release));
    e.points.push_back({t, 0});
    return e;
}

// Key map that plays every note with the sample of the nearest base pitch.
void MapNearest(xm::Instrument& ins, const std::vector<int>& baseMidis) {
    // Key k stands for MIDI note k + 12, so C-4, MIDI 60, is key 48. The list of base pitches must
    // not be empty.
    for (int k = 0; k < 96; ++k) {
        const int midi = k + 12;
        size_t best = 0;
        // The comparison is strict, so a tie stays with the earlier entry: with bases 62, 74 and
        // 86, note 68 is six from the first two and plays the first.
        for (size_t i = 1; i < baseMidis.size(); ++i)
            if (std::abs(baseMidis[i] - midi) < std::abs(baseMidis[best] - midi)) best = i;
        ins.keymap[k] = static_cast<uint8_t>(best);
    }
}

xm::Instrument Melodic(const std::string& name, const std::vector<int>& baseMidis, const Layout& layout,
                       const WaveRenderer& render, xm::Envelope envelope, const Tone& tone) {
    xm::Instrument ins;
    ins.name = name;
    // The samples are stored in the order of baseMidis, because MapNearest writes positions in
    // that list as sample numbers.
    for (int m : baseMidis) ins.samples.push_back(MakeMelodicSample(name, m, layout, render, tone));
    MapNearest(ins, baseMidis);
    ins.volumeEnvelope = std::move(envelope);
    ins.fadeout = 0x200;
    return ins;
}

// The instrument's delayed auto-vibrato (a sine): sweep in ticks, depth and
// rate in the format's units.
struct Vibrato {
    uint8_t sweep, depth, rate;
};

// Works on an instrument that is already built; the vibrato is added at playback and is not
// rendered into the samples, so loops are unaffected.
xm::Instrument WithVibrato(xm::Instrument ins, const Vibrato& v) {
    ins.vibratoType = 0;
    ins.vibratoSweep = v.sweep;
    ins.vibratoDepth = v.depth;
    ins.vibratoRate = v.rate;
    return ins;
}

xm::Instrument Drum(const std::string& name, xm::Sample sample) {
    xm::Instrument ins;
    ins.name = name;
    ins.samples.push_back(std::move(sample));
    // Holds full volume until key-off and then falls within six ticks: the drum's decay is in its
    // frames, not in the envelope.
    ins.volumeEnvelope = Adsr(0, 1, 64, 6);
    ins.fadeout = 0x400;
    return ins;
}

// Rounds to the nearest frame instead of cutting off, so a product that falls just short of a
// whole number loses nothing.
size_t Frames(double seconds, double rate) { return static_cast<size_t>(std::lround(seconds * rate)); }

// ---- melodic waves -------------------------------------------------------

Wave SquareLeadWave(double f, double step, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // One step higher means exactly one cycle more per loop. The two pulses drift against each
        // other and are back in line when the loop restarts.
        const double f2 = f + step;
        const double a = dsp::Pulse(dsp::PhaseAt(static_cast<int64_t>(i), f, rate), f / rate, 0.5);
        const double b = dsp::Pulse(dsp::PhaseAt(static_cast<int64_t>(i), f2, rate, 0.37), f2 / rate, 0.3);
        // Falls from 1 to 0 in 0.3 s, taking the cutoff from 13 to 6 times the pitch. The loop
        // starts at 0.4 s, when the filter no longer moves.
        const double open = std::pow(std::max(0.0, 1.0 - t / 0.3), 2.0);
        filter.Set(f * (6.0 + 7.0 * open), 0.8, rate);
        w.frames[i] = static_cast<float>(filter.Process(0.55 * a + 0.45 * b));
    }
    return w;
}

Wave SawLeadWave(double f, double step, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    // Detuning is counted in whole steps so that all three saws complete whole cycles in the loop;
    // with a step of 1 Hz the outer ones beat twice a second with the middle one.
    const double detune[3] = {0.0, 2.0 * step, -2.0 * step};
    const double offset[3] = {0.0, 0.31, 0.67};
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = 0.0;
        for (int v = 0; v < 3; ++v) {
            const double fv = f + detune[v];
            x += dsp::Saw(dsp::PhaseAt(static_cast<int64_t>(i), fv, rate, offset[v]), fv / rate);
        }
        // Settles at 0.25 s, ahead of the loop at 0.35 s.
        const double open = std::pow(std::max(0.0, 1.0 - t / 0.25), 2.0);
        filter.Set(f * (6.5 + 8.0 * open), 1.0, rate);
        // Dividing by the number of saws holds the sum near unit level, so that tanh rounds the
        // peaks without crushing the wave.
        w.frames[i] = static_cast<float>(std::tanh(1.2 * filter.Process(x / 3.0)));
    }
    return w;
}

// Passed to AddHall as the time in which the hall falls by 60 dB; the wet share below is its part
// in the mix.
constexpr double kBellHallSeconds = 2.4;
constexpr double kBellHallWet = 0.35;

// Frequency modulation: a sine at 3.5 times the pitch bends the phase of the main one, which gives
// partials that are not whole multiples of it. The step is ignored because the sound has no loop.
Wave BellWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The modulation falls from 2.95 towards 0.35, so the strike is bright and the ring nearly
        // pure.
        const double index = 2.6 * std::exp(-t / 0.22) + 0.35;
        const double mod = std::sin(kTwoPi * 3.5 * f * t);
        const double body = std::sin(kTwoPi * f * t + index * mod) * std::exp(-t / 0.75);
        const double octave = 0.22 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t / 0.35);
        w.frames[i] = static_cast<float>(body + octave);
    }
    // The bell rings out in a hall of its own.
    dsp::AddHall(w.frames, rate, kBellHallSeconds, 0.0, kBellHallWet);
    // Holds the wave to the n frames the caller laid out. With a tail of 0 the hall only fills
    // time the bell already has.
    w.frames.resize(n);
    return w;
}

Wave EPianoWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    // The 14th harmonic is left out where it would come too near half the rate: at 32000 Hz the
    // bound is 14400 Hz, so pitches below about 1029 Hz have it.
    const bool tine = 14.0 * f < 0.45 * rate;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double index = 3.0 * std::exp(-t / 0.45) + 1.1;
        // Modulator and carrier share one frequency, so the partials are whole multiples of the
        // pitch; the falling index dulls the note as it fades.
        double x = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * t)) * std::exp(-t / 1.1);
        if (tine) x += 0.14 * std::sin(kTwoPi * 14.0 * f * t) * std::exp(-t / 0.035);
        w.frames[i] = static_cast<float>(x);
    }
    return w;
}

Wave PluckWave(double f, double, double rate, size_t n) {
    // A delay line of `period` frames with an averaging filter in its loop;
    // the filter adds half a frame of delay, hence the pitch below.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(rate / f - 0.5)));
    // Only whole periods are possible: 880 Hz at 44100 Hz gives 50 frames and really sounds at
    // about 873.3 Hz, which the tuning then makes up for.
    Wave w{std::vector<float>(n), rate / (static_cast<double>(period) + 0.5)};
    // The period is part of the seed, so each length of line starts from its own noise, the same
    // on each build.
    dsp::Rng rng(0x5EED0000u + period);
    dsp::OnePoleLowPass soften;
    soften.Set(7000.0, rate);
    std::vector<double> line(period);
    for (double& v : line) v = soften.Process(rng.Signed());
    dsp::OnePoleLowPass body;
    body.Set(11000.0, rate);
    size_t pos = 0;
    double previous = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double current = line[pos];
        // Averaging two neighbours takes the treble away fastest, as in a real string, and the
        // factor just below 1 makes the whole note die out.
        line[pos] = 0.996 * 0.5 * (current + previous);
        previous = current;
        pos = (pos + 1) % period;
        // A gentle saturation takes the edge off the first, noisy period.
        w.frames[i] = static_cast<float>(std::tanh(2.0 * body.Process(current)));
    }
    return w;
}

Wave WarmPadWave(double f, double step, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    // A cutoff that stays near 3 kHz: warm, with some air at every pitch.
    filter.Set(std::max(f * 5.0, 2800.0), 0.7, rate);
    // Multiples of the step, so all five saws close their cycles within the loop. The different
    // starting phases keep them from all jumping on the same frame.
    const double detune[5] = {-2, -1, 0, 1, 2};
    const double offset[5] = {0.13, 0.71, 0.0, 0.42, 0.89};
    for (size_t i = 0; i < n; ++i) {
        double x = 0.0;
        for (int v = 0; v < 5; ++v) {
            const double fv = f + detune[v] * step;
            x += dsp::Saw(dsp::PhaseAt(static_cast<int64_t>(i), fv, rate, offset[v]), fv / rate);
        }
        // The sine on the plain pitch steadies the note, since the detuned saws partly cancel as
        // they beat.
        x = x / 5.0 + 0.5 * std::sin(kTwoPi * dsp::PhaseAt(static_cast<int64_t>(i), f, rate));
        w.frames[i] = static_cast<float>(filter.Process(x));
    }
    return w;
}

Wave GlassPadWave(double f, double step, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    // A partial lies at ratio times the pitch plus `shift` steps. Whole numbers for both keep it
    // periodic in the loop while the shift makes it shimmer.
    struct Partial { double ratio, shift, gain; };
    const Partial partials[] = {{1, 0, 1.0},  {2, 1, 0.45},  {3, -1, 0.28}, {4, 2, 0.16},
                                {6, 0, 0.12}, {8, -2, 0.09}, {11, 1, 0.06}, {14, 3, 0.04}};
    for (size_t i = 0; i < n; ++i) {
        double x = 0.0;
        for (const Partial& p : partials) {
            const double fp = p.ratio * f + p.shift * step;
            // Sines above this bound would fold back as false tones. For MIDI 79 at 22050 Hz the
            // 14th partial, near 10979 Hz, is dropped and the 11th, near 8625 Hz, stays.
            if (fp < 0.45 * rate) x += p.gain * std::sin(kTwoPi * dsp::PhaseAt(static_cast<int64_t>(i), fp, rate));
        }
        // A slow swell once a loop.
        const double swell = 1.0 + 0.15 * std::sin(kTwoPi * dsp::PhaseAt(static_cast<int64_t>(i), step, rate));
        w.frames[i] = static_cast<float>(x * swell);
    }
    return w;
}

Wave StringsWave(double f, double step, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    filter.Set(std::max(f * 4.0, 3600.0), 0.7, rate);
    dsp::OnePoleHighPass lowCut;
    lowCut.Set(f * 0.5, rate);
    // Doubled where it is used, so the voices sit -3, -1, 1 and 3 whole steps from the pitch.
    const double detune[4] = {-1.5, -0.5, 0.5, 1.5};
    const double offset[4] = {0.0, 0.5, 0.25, 0.75};
    // Vibrato at a whole number of cycles a loop keeps the loop seamless.
    const double vibratoHz = step > 0 ? std::max(step, std::round(5.0 / step) * step) : 5.0;
    // The phase swing that moves the frequency by 0.4 percent at most, about 7 cents, whatever the
    // vibrato's speed.
    const double depth = 0.004 * f / (kTwoPi * vibratoHz);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = 0.0;
        for (int v = 0; v < 4; ++v) {
            const double fv = f + detune[v] * step * 2.0;
            double p = dsp::PhaseAt(static_cast<int64_t>(i), fv, rate, offset[v]) +
                       depth * std::sin(kTwoPi * vibratoHz * t + v);
            // The vibrato can push the phase out of 0..1, the range Saw expects. Adding v, in
            // radians, to the vibrato's sine keeps the four voices from swaying together.
            p -= std::floor(p);
            x += dsp::Saw(p, fv / rate);
        }
        w.frames[i] = static_cast<float>(lowCut.Process(filter.Process(x / 4.0)));
    }
    return w;
}

Wave PluckBassWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = dsp::PhaseAt(static_cast<int64_t>(i), f, rate);
        // Both waves run on one phase and nothing is detuned, so the loop needs only the whole
        // cycles of f and the step goes unused.
        const double x = 0.6 * dsp::Saw(p, f / rate) + 0.4 * dsp::Pulse(p, f / rate, 0.5);
        // The pluck: the cutoff drops from 16.4 to 2.4 times the pitch in 0.18 s, well before the
        // loop at 0.3 s.
        const double open = std::pow(std::max(0.0, 1.0 - t / 0.18), 2.0);
        filter.Set(f * (2.4 + 14.0 * open), 1.2, rate);
        w.frames[i] = static_cast<float>(std::tanh(1.4 * filter.Process(x)));
    }
    return w;
}

Wave SubBassWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    for (size_t i = 0; i < n; ++i) {
        const double p = dsp::PhaseAt(static_cast<int64_t>(i), f, rate);
        // Three sines suffice, and the highest is only three times a bass pitch, so no
        // band-limiting is needed.
        const double x = std::sin(kTwoPi * p) + 0.35 * std::sin(2.0 * kTwoPi * p) + 0.15 * std::sin(3.0 * kTwoPi * p);
        w.frames[i] = static_cast<float>(x);
    }
    return w;
}

Wave AcidBassWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = dsp::PhaseAt(static_cast<int64_t>(i), f, rate);
        // The cube makes the sweep fall faster at first than the squares used elsewhere, from 21
        // down to 3 times the pitch within 0.2 s.
        const double open = std::pow(std::max(0.0, 1.0 - t / 0.2), 3.0);
        filter.Set(f * (3.0 + 18.0 * open), 3.5, rate);
        // The filter's strong resonance (q 3.5) raises the partials near the cutoff; tanh after it
        // bounds those peaks and adds grit.
        w.frames[i] = static_cast<float>(std::tanh(1.8 * filter.Process(dsp::Saw(p, f / rate))));
    }
    return w;
}

Wave ReedLeadWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf nasal;
    // A fixed resonance at the third harmonic, held to 3200 Hz: MIDI 62 puts it at 882 Hz, while
    // MIDI 86 would ask for 3525 Hz.
    nasal.Set(std::min(f * 3.0, 3200.0), 2.2, rate);
    dsp::Svf filter;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = dsp::PhaseAt(static_cast<int64_t>(i), f, rate);
        const double x = 0.7 * dsp::Pulse(p, f / rate, 0.14) + 0.3 * dsp::Saw(p, f / rate);
        // The returned low-pass is not wanted; the call is made for nasal.band, which is read
        // below.
        nasal.Process(x);
        const double open = std::pow(std::max(0.0, 1.0 - t / 0.2), 2.0);
        // For the highest base the start of the sweep asks for some 16450 Hz; Svf::Set brings it
        // down to its own limit.
        filter.Set(f * (8.0 + 6.0 * open), 0.8, rate);
        w.frames[i] = static_cast<float>(std::tanh(2.2 * filter.Process(0.6 * x + 1.2 * nasal.band)));
    }
    return w;
}

Wave RoundBassWave(double f, double, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = dsp::PhaseAt(static_cast<int64_t>(i), f, rate);
        // The finger's pluck: upper harmonics that settle within 0.25 s to
        // the round tone the loop holds.
        const double pluck = 0.25 + 0.75 * std::pow(std::max(0.0, 1.0 - t / 0.25), 2.0);
        const double x = std::sin(kTwoPi * p) + 0.5 * pluck * std::sin(2.0 * kTwoPi * p) +
                         0.35 * pluck * std::sin(3.0 * kTwoPi * p) + 0.2 * pluck * std::sin(4.0 * kTwoPi * p) +
                         0.1 * pluck * std::sin(5.0 * kTwoPi * p);
        // The sum can go well above 1 during the pluck, and tanh bends it back softly.
        w.frames[i] = static_cast<float>(std::tanh(1.1 * x));
    }
    return w;
}

// A saw on the pitch and one an octave up, a hertz sharp, beating against
// the first one's second harmonic: the growl. Over a sine for the weight.
Wave ReeseBassWave(double f, double step, double rate, size_t n) {
    Wave w{std::vector<float>(n), f};
    dsp::Svf filter;
    filter.Set(std::max(f * 6.0, 500.0), 0.9, rate);
    // With the one-second loop this is 1 Hz, so the growl goes round once a loop. The beat has to
    // be a whole number of steps for the loop to close.
    const double beat = std::max(step, 1.0);
    for (size_t i = 0; i < n; ++i) {
        const double fb = 2.0 * f + beat;
        const double a = dsp::Saw(dsp::PhaseAt(static_cast<int64_t>(i), f, rate), f / rate);
        const double b = dsp::Saw(dsp::PhaseAt(static_cast<int64_t>(i), fb, rate, 0.5), fb / rate);
        // Shares the phase of the first saw, so the low end stays steady while the upper saw
        // drifts.
        const double sub = std::sin(kTwoPi * dsp::PhaseAt(static_cast<int64_t>(i), f, rate));
        w.frames[i] = static_cast<float>(std::tanh(2.0 * filter.Process(0.5 * a + 0.35 * b + 0.6 * sub)));
    }
    return w;
}

// ---- drums ---------------------------------------------------------------

constexpr double kDrumRate = 44100.0;
// The default level for drums; BuildInstrument gives the clap, crash and tom lower ones.
constexpr double kDrumPeak = 0.95;

// A kick: a sine swept down from `startHz` to `endHz`, a click on top and
// some drive. The kits differ in the sweep, the body's length and the bite.
struct KickShape {
    // The sweep and body times are time constants, not lengths; `seconds` alone sets how long the
    // sample is. Initialisers go by position, so the order of the fields matters.
    double startHz, endHz, sweepSeconds, bodySeconds, click, drive, seconds;
};

// After one sweep time, 0.035 s, this kick has come down from 163 Hz to about 90 Hz on its way to
// 48.
constexpr KickShape kPopKick{163.0, 48.0, 0.035, 0.12, 0.35, 1.6, 0.45};
constexpr KickShape kHardKick{210.0, 52.0, 0.022, 0.10, 0.9, 3.2, 0.4};
constexpr KickShape kDeepKick{125.0, 41.0, 0.06, 0.42, 0.25, 1.3, 0.9};
constexpr KickShape kSoftKick{105.0, 55.0, 0.03, 0.10, 0.04, 1.0, 0.4};
constexpr KickShape kTightKick{250.0, 62.0, 0.012, 0.065, 0.7, 2.4, 0.3};

std::vector<float> KickFrames(const KickShape& k) {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(k.seconds, rate));
    dsp::Rng rng(101);
    dsp::OnePoleLowPass clickTone;
    clickTone.Set(3000.0, rate);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double freq = k.endHz + (k.startHz - k.endHz) * std::exp(-t / k.sweepSeconds);
        // The phase is summed frame by frame because the frequency keeps changing; multiplying the
        // current frequency by the time would give a wrong pitch.
        phase += freq / rate;
        // The ramp over the first millisecond eases the body in, leaving the attack to the click,
        // which has no ramp.
        const double body = std::sin(kTwoPi * phase) * std::exp(-t / k.bodySeconds) * std::min(1.0, t / 0.001);
        const double click = k.click * clickTone.Process(rng.Signed()) * std::exp(-t / 0.003);
        // Drive comes before the final scaling, so it changes the shape and density of the kick
        // rather than its peak.
        out[i] = static_cast<float>(std::tanh(k.drive * (body + click)));
    }
    return out;
}

// Six detuned square waves: the metallic core of hats and cymbals.
double Metal(double t, double scale) {
    // Used as frequencies in Hz, multiplied by `scale`: 1.6 puts the lowest at about 328 Hz. They
    // are not multiples of one pitch, so the mix sounds like metal and not like a note.
    static const double kRatios[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double x = 0.0;
    for (double r : kRatios) x += std::sin(kTwoPi * r * scale * t) > 0 ? 1.0 : -1.0;
    return x / 6.0;
}

// A snare: two drum-head tones and a band of noise (the wires), driven so
// that its hits stand level with the kick's; a metal ring or a hall for some.
struct SnareShape {
    // `ring` and `hallWet` switch their parts off at 0. The tone and wire times are time
    // constants, while `seconds` is the length before any hall is added.
    double toneHz, toneGain, toneSeconds, wireLowHz, wireSeconds, drive, ring, hallWet, seconds;
};

constexpr SnareShape kPopSnare{188.0, 0.55, 0.05, 900.0, 0.13, 2.0, 0.0, 0.0, 0.35};
constexpr SnareShape kHardSnare{205.0, 0.9, 0.06, 700.0, 0.09, 3.5, 0.0, 0.0, 0.3};
constexpr SnareShape kHallSnare{176.0, 0.6, 0.06, 1100.0, 0.12, 1.8, 0.0, 0.45, 0.25};
constexpr SnareShape kMetalSnare{245.0, 0.5, 0.04, 1500.0, 0.07, 2.6, 0.5, 0.0, 0.3};
// Used only for a shape with hallWet above 0. The hall snare's 0.25 s grows by the tail to 1.45 s.
constexpr double kHallDecaySeconds = 1.6;
constexpr double kHallTailSeconds = 1.2;

std::vector<float> SnareFrames(const SnareShape& sn) {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(sn.seconds, rate));
    dsp::Rng rng(202);
    dsp::OnePoleHighPass hp;
    hp.Set(sn.wireLowHz, rate);
    dsp::OnePoleLowPass lp;
    lp.Set(11000.0, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The second head tone, at 1.79 times the first, is out of tune with it and dies sooner,
        // as on a drum skin.
        const double tone = sn.toneGain * std::sin(kTwoPi * sn.toneHz * t) * std::exp(-t / sn.toneSeconds) +
                            0.55 * sn.toneGain * std::sin(kTwoPi * sn.toneHz * 1.79 * t) * std::exp(-t / (0.7 * sn.toneSeconds));
        // High-pass then low-pass leaves a band from wireLowHz to about 11 kHz.
        const double noise = lp.Process(hp.Process(rng.Signed())) * std::exp(-t / sn.wireSeconds);
        const double ring = sn.ring * Metal(t, 1.2) * std::exp(-t / 0.09);
        // The short ramp is outside tanh, so the drive cannot steepen it again.
        out[i] = static_cast<float>(std::tanh(sn.drive * (tone + noise + ring)) * std::min(1.0, t / 0.0008));
    }
    // Added after the drive, so the reverberation is not distorted along with the hit.
    if (sn.hallWet > 0.0) dsp::AddHall(out, rate, kHallDecaySeconds, kHallTailSeconds, sn.hallWet);
    return out;
}

// Serves both hats, which differ in length, decay and seed. `decay` is a time constant, about a
// third of `seconds` in both calls, so little is left when the frames end.
std::vector<float> HatFrames(double seconds, double decay, uint64_t seed) {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(seconds, rate));
    dsp::Rng rng(seed);
    dsp::Svf band;
    band.Set(9500.0, 0.9, rate);
    dsp::OnePoleHighPass hp;
    hp.Set(7000.0, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        band.Process(0.6 * Metal(t, 1.6) + 0.7 * rng.Signed());
        // Band-pass plus some of the high-pass keeps air above 9500 Hz; the extra high-pass thins
        // out what remains of the low squares.
        const double x = hp.Process(band.band + 0.25 * band.high);
        out[i] = static_cast<float>(std::tanh(3.0 * x * std::exp(-t / decay) * std::min(1.0, t / 0.0005)));
    }
    return out;
}

std::vector<float> ClapFrames() {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(0.4, rate));
    dsp::Rng rng(303);
    dsp::Svf band;
    band.Set(1250.0, 1.3, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = 0.0;
        // Three bursts within 21 ms, each fading with a time constant of 4.5 ms, sound like
        // several hands not quite together.
        for (double start : {0.0, 0.010, 0.021})
            if (t >= start) env += std::exp(-(t - start) / 0.0045);
        // The longer tail starts at 28 ms, after the bursts, and stands for the room.
        if (t >= 0.028) env += 0.9 * std::exp(-(t - 0.028) / 0.12);
        // The noise runs through the filter at a constant level and is shaped afterwards, so the
        // filter's ringing does not fill the gaps between bursts.
        band.Process(rng.Signed());
        out[i] = static_cast<float>((band.band + 0.3 * band.high) * env);
    }
    return out;
}

std::vector<float> CrashFrames() {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(2.0, rate));
    dsp::Rng rng(404);
    dsp::OnePoleHighPass hp;
    hp.Set(3200.0, rate);
    dsp::OnePoleLowPass lp;
    lp.Set(12000.0, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Two sets of squares at unrelated scales give twelve clashing tones; the noise blurs them
        // into a wash.
        const double x = 0.5 * Metal(t, 2.3) + 0.4 * Metal(t, 3.1) + rng.Signed();
        const double env = std::exp(-t / 0.55) * std::min(1.0, t / 0.002);
        out[i] = static_cast<float>(lp.Process(hp.Process(x)) * env);
    }
    return out;
}

std::vector<float> TomFrames() {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(0.6, rate));
    dsp::Rng rng(505);
    dsp::OnePoleLowPass lp;
    lp.Set(2000.0, rate);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Starts at 195 Hz and settles at 130 Hz, summed as in the kick because the pitch moves.
        phase += 130.0 * (1.0 + 0.5 * std::exp(-t / 0.06)) / rate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.24);
        const double hit = 0.3 * lp.Process(rng.Signed()) * std::exp(-t / 0.012);
        out[i] = static_cast<float>(std::tanh(1.3 * (body + hit)) * std::min(1.0, t / 0.001));
    }
    return out;
}

std::vector<float> ShakerFrames() {
    const double rate = kDrumRate;
    std::vector<float> out(Frames(0.16, rate));
    dsp::Rng rng(606);
    dsp::Svf band;
    band.Set(6500.0, 0.8, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Swells for 12 ms, then decays. The max holds the exponent at 0 during the swell, so the
        // two parts meet at 1.
        const double env = std::min(1.0, t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.04);
        band.Process(rng.Signed());
        out[i] = static_cast<float>(band.band * env);
    }
    return out;
}

}  // namespace

Tuning TuneSample(double rate, double frequency, double targetHz) {
    // With linear frequencies C-4 plays a sample at 8363 Hz, shifted by the
    // relative note and finetune (1/128 semitone).
    const double semitones = 12.0 * std::log2(targetHz * rate / (frequency * 8363.0));
    int whole = static_cast<int>(std::lround(semitones));
    // What rounding leaves is at most half a semitone, 64 units. A 294 Hz wave at 22050 Hz aimed
    // at MIDI 60 needs 14.76 semitones: relative note 15, finetune -30.
    int fine = static_cast<int>(std::lround((semitones - whole) * 128.0));
    fine = std::clamp(fine, -128, 127);
    Tuning t;
    // Beyond this range the note is cut off at the limit and the sample would play out of tune.
    t.relativeNote = static_cast<int8_t>(std::clamp(whole, -96, 95));
    t.finetune = static_cast<int8_t>(fine);
    return t;
}

// The text becomes the name of both the instrument and its samples. The switch has no default, so
// a value outside the enumeration falls through to the question mark.
const char* TimbreName(Timbre timbre) {
    switch (timbre) {
        case Timbre::SquareLead: return "Soft square lead";
        case Timbre::SawLead: return "Saw lead";
        case Timbre::Bell: return "FM bell";
        case Timbre::EPiano: return "Electric piano";
        case Timbre::Pluck: return "Pluck";
        case Timbre::WarmPad: return "Warm pad";
        case Timbre::GlassPad: return "Glass pad";
        case Timbre::Strings: return "Strings";
        case Timbre::PluckBass: return "Pluck bass";
        case Timbre::SubBass: return "Sub bass";
        case Timbre::AcidBass: return "Acid bass";
        case Timbre::ReedLead: return "Reed lead";
        case Timbre::RoundBass: return "Round bass";
        case Timbre::ReeseBass: return "Reese bass";
        case Timbre::Kick: return "Kick";
        case Timbre::KickHard: return "Hard kick";
        case Timbre::KickDeep: return "Deep kick";
        case Timbre::KickSoft: return "Soft kick";
        case Timbre::KickTight: return "Tight kick";
        case Timbre::Snare: return "Snare";
        case Timbre::SnareHard: return "Hard snare";
        case Timbre::SnareHall: return "Hall snare";
        case Timbre::SnareMetal: return "Metal snare";
        case Timbre::ClosedHat: return "Closed hi-hat";
        case Timbre::OpenHat: return "Open hi-hat";
        case Timbre::Clap: return "Clap";
        case Timbre::Crash: return "Crash";
        case Timbre::Tom: return "Tom";
        case Timbre::Shaker: return "Shaker";
    }
    return "?";
}

// Each melodic case gives the base pitches, the layout (rate, onset, loop), the renderer and the
// envelope. When changing a layout, keep the onset longer than the renderer's sweep, or the
// sweep's end falls inside the loop and repeats.
xm::Instrument BuildInstrument(Timbre timbre, const Tone& tone) {
    const std::string name = TimbreName(timbre);
    const auto drum = [&](std::vector<float> frames, double peak = kDrumPeak) {
        return Drum(name, MakeDrumSample(name, kDrumRate, std::move(frames), peak, tone));
    };
    switch (timbre) {
        case Timbre::SquareLead:
            return WithVibrato(Melodic(name, {62, 74, 86}, {22050, 0.4, 1.0}, SquareLeadWave, Adsr(1, 12, 50, 8), tone),
                               {40, 3, 10});
        case Timbre::SawLead:
            return WithVibrato(Melodic(name, {62, 74, 86}, {22050, 0.35, 1.0}, SawLeadWave, Adsr(1, 10, 46, 6), tone),
                               {50, 2, 12});
        case Timbre::Bell:
            // A loop of 0 makes a single sound, so the length is all onset. The envelope stays at
            // 64 and the wave's own decay is heard until key-off.
            return Melodic(name, {64, 79}, {32000, 2.6, 0.0}, BellWave, Adsr(0, 1, 64, 40), tone);
        case Timbre::EPiano:
            return Melodic(name, {55, 67, 79}, {32000, 2.0, 0.0}, EPianoWave, Adsr(0, 1, 64, 18), tone);
        case Timbre::Pluck:
            return Melodic(name, {57, 69, 81}, {44100, 1.0, 0.0}, PluckWave, Adsr(0, 1, 64, 10), tone);
        case Timbre::WarmPad:
            // The envelope takes 16 ticks to rise, longer than the 0.2 s onset, so the start of
            // the wave is heard only softly.
            return Melodic(name, {55, 67}, {22050, 0.2, 1.0}, WarmPadWave, Adsr(16, 40, 48, 45), tone);
        case Timbre::GlassPad:
            return Melodic(name, {55, 67, 79}, {22050, 0.2, 1.0}, GlassPadWave, Adsr(22, 40, 50, 60), tone);
        case Timbre::Strings:
            return Melodic(name, {52, 64}, {22050, 0.2, 1.0}, StringsWave, Adsr(12, 30, 52, 30), tone);
        case Timbre::PluckBass:
            return Melodic(name, {36, 48}, {22050, 0.3, 1.0}, PluckBassWave, Adsr(0, 20, 40, 5), tone);
        case Timbre::SubBass:
            return Melodic(name, {36, 48}, {22050, 0.1, 1.0}, SubBassWave, Adsr(2, 30, 50, 8), tone);
        case Timbre::AcidBass:
            return Melodic(name, {36, 48}, {22050, 0.3, 1.0}, AcidBassWave, Adsr(0, 12, 36, 4), tone);
        case Timbre::ReedLead:
            return WithVibrato(Melodic(name, {62, 74, 86}, {22050, 0.3, 1.0}, ReedLeadWave, Adsr(1, 8, 52, 5), tone),
                               {30, 4, 14});
        case Timbre::RoundBass:
            return Melodic(name, {36, 48}, {22050, 0.3, 1.0}, RoundBassWave, Adsr(0, 30, 34, 6), tone);
        case Timbre::ReeseBass:
            return Melodic(name, {36, 48}, {22050, 0.1, 1.0}, ReeseBassWave, Adsr(1, 20, 54, 4), tone);
        case Timbre::Kick: return drum(KickFrames(kPopKick));
        case Timbre::KickHard: return drum(KickFrames(kHardKick));
        case Timbre::KickDeep: return drum(KickFrames(kDeepKick));
        case Timbre::KickSoft: return drum(KickFrames(kSoftKick));
        case Timbre::KickTight: return drum(KickFrames(kTightKick));
        case Timbre::Snare: return drum(SnareFrames(kPopSnare));
        case Timbre::SnareHard: return drum(SnareFrames(kHardSnare));
        case Timbre::SnareHall: return drum(SnareFrames(kHallSnare));
        case Timbre::SnareMetal: return drum(SnareFrames(kMetalSnare));
        case Timbre::ClosedHat: return drum(HatFrames(0.14, 0.045, 707));
        // Same recipe as the closed hat with a longer decay; its own seed keeps the two from
        // sharing one noise.
        case Timbre::OpenHat: return drum(HatFrames(0.6, 0.2, 808));
        case Timbre::Clap: return drum(ClapFrames(), 0.9);
        case Timbre::Crash: return drum(CrashFrames(), 0.8);
        case Timbre::Tom: return drum(TomFrames(), 0.9);
        case Timbre::Shaker: return drum(ShakerFrames());
    }
    // Reached only with a value outside the enumeration: the result is a default instrument to
    // which no samples were added here.
    return {};
}

}  // namespace audiogen
