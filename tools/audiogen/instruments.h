// The synthesized instruments of the game's music, each made in code from
// oscillators, noise and filters and packed as an XM instrument with its
// samples, key map and volume envelope.
#pragma once

#include <compare>
#include <map>
#include <utility>

#include "tools/audiogen/xm_writer.h"

namespace audiogen {

enum class Timbre {
    SquareLead,   // two detuned pulse waves through a softly closing low-pass
    SawLead,      // three detuned saws, brighter, for driving tunes
    Bell,         // two-operator FM with an inharmonic ratio
    EPiano,       // FM at ratio 1 with a decaying index and a tine
    Pluck,        // plucked string (delay-line loop)
    WarmPad,      // five-voice detuned saw ensemble, low-passed
    GlassPad,     // beating sine partials
    Strings,      // detuned saws with vibrato, darker
    PluckBass,    // saw and square with a filter snap
    SubBass,      // round sine bass with a touch of second harmonic
    AcidBass,     // resonant saw bass
    ReedLead,     // narrow pulse through a nasal band-pass, driven hard
    RoundBass,    // plucked, rounded finger bass
    ReeseBass,    // a saw and a sharp octave saw beating against it: a growling bass
    Kick,         // the kits: each song has its own kick and snare
    KickHard,
    KickDeep,
    KickSoft,
    KickTight,
    Snare,
    SnareHard,
    SnareHall,
    SnareMetal,
    ClosedHat,
    OpenHat,
    Clap,
    Crash,
    Tom,
    Shaker,
};

const char* TimbreName(Timbre timbre);

// A song's colour: a gentle equaliser that every sample of its instruments
// goes through, gains in dB (0: flat).
constexpr double kToneLowHz = 250.0;    // the low shelf's corner
constexpr double kToneHighHz = 5000.0;  // the high shelf's corner
struct Tone {
    double lowDb = 0.0;
    double midDb = 0.0;                 // a broad bell at midHz
    double midHz = 1000.0;
    double highDb = 0.0;
    auto operator<=>(const Tone&) const = default;
};

// Instruments already built, by timbre and colour.
using InstrumentCache = std::map<std::pair<Timbre, Tone>, xm::Instrument>;

// Builds the instrument, coloured by `tone`. Melodic instruments are tuned so that an XM note
// sounds at MIDI pitch note + 11 (C-4 is middle C); drums play their sample
// at its own rate on C-4 (note 49).
xm::Instrument BuildInstrument(Timbre timbre, const Tone& tone = {});

// Relative note and finetune that make a sample recorded at `rate` Hz, whose
// wave has `frequency` Hz there, sound at `targetHz` on C-4.
struct Tuning {
    int8_t relativeNote = 0;
    int8_t finetune = 0;
};
Tuning TuneSample(double rate, double frequency, double targetHz);

// The XM note number (1 = C-0) that sounds at a MIDI pitch.
inline int XmNoteForMidi(int midi) { return midi - 11; }

}  // namespace audiogen
