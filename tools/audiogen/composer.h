// Turns a song written as chord symbols, melodies in scale degrees and
// one-bar rhythm strings into XM patterns.
//
// Notation (all per bar of 16 rows, one row a sixteenth note):
//  chords   one token a bar, "1".."7" a diatonic triad on that scale degree;
//           suffix "7" adds the seventh, "^" forces a major third, "m" a
//           minor one, "s" replaces the third by the fourth; a leading "b"
//           lowers the root a semitone (and makes it major); "6/5" splits
//           the bar in halves.
//  melody   tokens "[b|#]degree[' or ,...][:rows]", "-" a rest (key-off),
//           "~" holds on; the length carries over to the next token when
//           not given; "|" checks that a bar ends there.
//  bass     16 characters: R root, 3 third, 5 fifth, 7 seventh, 8 octave,
//           A a step leading to the next chord's root, - key-off, . nothing.
//  drums    16 characters: X loud, x normal, o soft, g ghost, O open hi-hat
//           (on the hi-hat line), - or . nothing.
//  arp      16 characters: 1..6 the chord's tones upwards from the arp's
//           low note, . nothing, - key-off.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/audiogen/instruments.h"
#include "tools/audiogen/xm_writer.h"

namespace audiogen {

// Scales as semitones above the tonic.
using Scale = std::vector<int>;
extern const Scale kMajor;
extern const Scale kNaturalMinor;
extern const Scale kDorian;
extern const Scale kHarmonicMinor;
extern const Scale kPhrygian;

// A drum groove: one bar of each line, and the bar that ends a phrase.
struct Groove {
    std::string kick, snare, hat, perc;
    std::string fillKick, fillSnare, fillHat, fillPerc;  // empty: the normal bar
};

struct Section {
    std::string name;
    int bars = 8;                     // a multiple of 4
    std::string chords;
    std::string melody;               // empty: no lead
    std::string bass;                 // empty: no bass; may hold several bars split by '|'
    std::string arp;                  // empty: no arp
    bool pad = true;
    bool drums = true;
    Groove groove;
    int fillEvery = 4;                // bars between fills (0: never)
    bool crash = true;                // crash on the first row
    bool harmony = false;             // a diatonic third below the lead on the second lead channel
    bool echo = false;                // a delayed, softer copy of the lead instead
    int melodyOctave = 0;             // octaves added to the melody
    int leadVolume = 0;               // 0: the song's default
    double level = 1.0;               // scales every note of the section: quieter intros and breakdowns
};

// Which timbre plays each layer, and how loud (0..64).
struct Band {
    Timbre lead = Timbre::SquareLead;
    Timbre harmony = Timbre::SquareLead;
    Timbre arp = Timbre::Pluck;
    Timbre pad = Timbre::WarmPad;
    Timbre bass = Timbre::PluckBass;
    Timbre kick = Timbre::Kick;
    Timbre snare = Timbre::Snare;
    Timbre hat = Timbre::ClosedHat;
    Timbre openHat = Timbre::OpenHat;
    Timbre perc = Timbre::Shaker;
    Timbre crash = Timbre::Crash;
    int leadVolume = 52, harmonyVolume = 34, arpVolume = 36, padVolume = 28, bassVolume = 40;
    int kickVolume = 44, snareVolume = 46, hatVolume = 40, percVolume = 38, crashVolume = 34;
    double gain = 1.0;  // scales every note's volume (each kept within 64): the piece's level
    // The piece's space: how far the parts spread from the middle (1: the
    // usual placement, less is closer, more is wider), and the lead's echo
    // (its delay in rows and its volume against the lead's, in percent).
    double width = 1.0;
    Tone tone;          // the colour of every instrument of the piece
    int echoRows = 3;
    int echoPercent = 40;
};

struct Song {
    std::string title;
    int bpm = 120;
    int speed = 6;
    int tonic = 60;                   // MIDI pitch of degree 1 in the melody's octave
    Scale scale;
    Band band;
    int padLow = 53;                  // lowest pad note
    int arpLow = 60;                  // lowest arp note
    int bassLow = 36;                 // lowest bass root
    std::vector<Section> sections;    // in playing order
    int restartSection = 0;           // where the song loops back to
};

// The channels of an arranged module.
enum Channel { kLead, kLead2, kArp, kPad1, kPad2, kPad3, kBass, kKick, kSnare, kHat, kPerc, kCrash, kChannelCount };

// The channels of an arranged module that carry the tune and what a
// listener follows under it: lead, arpeggio and bass.
extern const std::vector<int> kTuneChannels;

// Arranges the song into a module. Notation errors are reported on stderr
// and give false.
bool Arrange(const Song& song, InstrumentCache& instrumentCache, xm::Module& out);

}  // namespace audiogen
