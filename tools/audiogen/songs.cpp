#include "tools/audiogen/songs.h"

namespace audiogen {
namespace {

// Track 1: bright and upbeat, F major, 132 BPM. A pop progression with a
// singable square-wave tune, plucked arpeggios and a bouncing bass.
Song BrightRoll() {
    Song s;
    s.title = "Bright Roll";
    s.bpm = 132;
    s.tonic = 65;  // F4
    s.scale = kMajor;
    s.padLow = 53;
    s.arpLow = 60;
    s.bassLow = 36;
    s.band.lead = Timbre::SquareLead;
    s.band.harmony = Timbre::SquareLead;
    s.band.arp = Timbre::Pluck;
    s.band.pad = Timbre::WarmPad;
    s.band.bass = Timbre::PluckBass;
    s.band.perc = Timbre::Shaker;
    s.band.kick = Timbre::Kick;
    s.band.snare = Timbre::Snare;
    s.band.tone = {-5.0, -2.0, 700.0, 0.0};  // light lows, a bright top
    s.band.padVolume = 22;
    s.band.bassVolume = 34;
    s.band.kickVolume = 40;
    s.band.hatVolume = 52;
    s.band.percVolume = 46;
    s.band.gain = 1.3;

    Groove intro{"X-------X-------", "----------------", "x-o-x-o-x-o-x-oO", "--x---x---x---x-",
                 "X-------X-x-----", "------------x-xX", "", ""};
    Groove main{"X-----x-X-------", "----X-------X---", "x-o-x-o-x-o-x-oO", "--x---x---x---x-",
                "X-----x-X-x-----", "----X-------XoXX", "x-o-x-o-x-o-x---", ""};
    Groove light{"X---------------", "----------------", "--o---o---o---o-", "x-x-x-x-x-x-x-x-",
                 "X-------X-------", "--------o-o-x-xX", "", ""};
    // The first chorus builds: kick and hats, the snare only in the fills.
    Groove build{"X-------X-------", "----------------", "x-o-x-o-x-o-x-oO", "--x---x---x---x-",
                 "X-----x-X-x-----", "--------x-x-XoXX", "", ""};

    const std::string bassMain = "R.....R.5...8.R.|R.....R.5...8.5A";
    const std::string arpMain = "1.3.2.4.3.5.4.2.";

    Section intro_;
    intro_.name = "intro";
    intro_.bars = 4;
    intro_.chords = "1 6 4 5";
    intro_.arp = arpMain;
    intro_.bass = "R.......R...5...";
    intro_.groove = intro;
    intro_.level = 0.9;

    Section a;
    a.name = "A";
    a.chords = "1 5 6 4 1 5 4 5";
    a.melody =
        "3:4 5:2 6:2 5:4 3:4 | 2:4 3:2 2:2 7,:4 5,:4 | 6,:2 1:2 3:4 2:2 1:2 6,:4 | 4:4 2:4 1:8 | "
        "3:4 5:2 6:2 5:4 1':4 | 7:4 1':2 7:2 5:8 | 6:4 1':2 6:2 4:4 6:4 | 5:12 -:4 |";
    a.bass = bassMain;
    a.arp = arpMain;
    a.groove = main;
    Section build_ = a;
    build_.name = "A building";
    build_.groove = build;
    build_.level = 0.92;

    Section b;
    b.name = "B";
    b.chords = "6 4 1 5 6 4 2 5";
    b.melody =
        "6:6 5:2 6:4 1':4 | 1':6 7:2 6:4 4:4 | 5:6 6:2 5:4 3:4 | 2:8 5,:4 7,:4 | "
        "6:6 5:2 6:4 2':4 | 2':6 1':2 6:4 4:4 | 5:4 4:4 2:4 4:4 | 5:6 4:2 3:4 2:4 |";
    b.bass = "R.R...R.R.R...8.";
    b.arp = "1.2.3.2.1.2.3.4.";
    b.groove = main;

    // The chorus comes back with a second voice, a livelier bass and a
    // rising arpeggio; the last time an octave higher.
    Section a2 = a;
    a2.name = "A with harmony";
    a2.harmony = true;
    a2.bass = "R...R.8.5...8.R.|R.R...8.5.8.5.5A";
    a2.arp = "1.3.5.3.2.4.6.4.";

    Section a3 = a2;
    a3.name = "A an octave up";
    a3.melodyOctave = 1;
    a3.bass = "R.R.8.R.5.R.8.5.|R.R.8.R.5.8.5.5A";
    a3.arp = "3.2.1.2.3.4.5.6.";

    // The breakdown: the beat and the bass drop out, leaving pads, arpeggio
    // and shaker, with a snare roll into the return.
    Section bridge;
    bridge.name = "breakdown";
    bridge.chords = "4 1 5 6 4 1 5 5";
    bridge.arp = "1.2.3.4.5.4.3.2.";
    bridge.groove = light;
    bridge.groove.kick = bridge.groove.snare = bridge.groove.hat = "";
    bridge.groove.fillKick = "";
    bridge.fillEvery = 8;
    bridge.level = 0.5;
    bridge.crash = false;

    Section b2 = b;
    b2.name = "B with echo";
    b2.echo = true;
    b2.bass = "R.R.5.R.R.R.8.5.";
    b2.arp = "3.4.5.4.3.2.1.2.";

    s.sections = {intro_, build_, b, a2, bridge, b2, a3};
    s.restartSection = 1;
    return s;
}

// Track 2: driving, A minor, 140 BPM. Four-on-the-floor on a hard, driven
// kit, a resonant bass pumping eighths, saw lead, strings underneath. Dry
// and close: no echoes and no halls, short hard drums, each part placed
// firmly to its side (spread wide, so that the heavy low end stays stereo).
Song Overdrive() {
    Song s;
    s.title = "Overdrive";
    s.bpm = 140;
    s.tonic = 69;  // A4
    s.scale = kNaturalMinor;
    s.padLow = 52;
    s.arpLow = 57;
    s.bassLow = 33;
    s.band.lead = Timbre::SawLead;
    s.band.harmony = Timbre::SawLead;
    s.band.arp = Timbre::Pluck;
    s.band.pad = Timbre::Strings;
    s.band.bass = Timbre::AcidBass;
    s.band.perc = Timbre::Clap;
    s.band.kick = Timbre::KickHard;
    s.band.snare = Timbre::SnareHard;
    s.band.tone = {0.0, -6.0, 900.0, 3.0};   // heavy lows and top, scooped mids
    s.band.width = 1.5;
    s.band.leadVolume = 53;
    s.band.harmonyVolume = 30;
    s.band.arpVolume = 24;
    s.band.padVolume = 18;
    s.band.bassVolume = 21;
    s.band.kickVolume = 30;
    s.band.snareVolume = 52;
    s.band.hatVolume = 48;
    s.band.percVolume = 40;
    s.band.gain = 1.2;

    Groove drive{"X---X---X---X---", "----X-------X---", "g-X-g-X-g-X-g-XO", "----x-------x---",
                 "X---X---X---X-X-", "----x---x-o-xoXX", "g-X-g-X-g-X-X-X-", ""};
    Groove introGroove{"X---X---X---X---", "----------------", "--x---x---x---xO", "----------------",
                       "X---X---X---X-X-", "--------o-o-x-xX", "", ""};
    Groove half{"X-------X-------", "--------X-------", "x-x-x-x-x-x-x-x-", "----------------",
                "X-------X-X-----", "--------x-o-xoXX", "", ""};

    const std::string bass = "R.R8R.R8R.R8R.5A";

    Section intro;
    intro.name = "intro";
    intro.bars = 4;
    intro.chords = "1 1 6 7";
    intro.bass = "R.......R...R.5A";
    intro.arp = "1.2.3.2.1.2.3.2.";
    intro.groove = introGroove;
    intro.crash = false;
    intro.level = 0.9;

    Section a;
    a.name = "A";
    a.chords = "1 6 3 7 1 6 3 5^";
    a.melody =
        "5:2 5:2 1':4 7:2 5:2 4:2 3:2 | 4:6 3:2 1:4 3:4 | 5:2 5:2 3':4 2':2 1':2 7:4 | 7:6 5:2 4:8 | "
        "5:2 5:2 1':4 7:2 5:2 4:2 3:2 | 4:6 3:2 1:4 6:4 | 5:4 3':4 2':4 1':4 | #7:8 5:4 #7:4 |";
    a.bass = bass;
    a.groove = drive;
    // The first time the tune builds over the kick and hats alone.
    Section build = a;
    build.name = "A building";
    build.groove = introGroove;
    build.groove.fillSnare = "----x---x-o-xoXX";
    build.level = 0.95;

    Section b;
    b.name = "B";
    b.chords = "6 7 1 1 6 7 5^ 5^";
    b.melody =
        "1':8 3':4 1':4 | 2':8 7:4 5:4 | 1':4 5:4 3:4 5:4 | 1':12 -:4 | "
        "6:8 1':4 3':4 | 2':8 4':4 2':4 | #7:8 2':4 #7:4 | 5:12 -:4 |";
    b.bass = bass;
    b.arp = "1.2.3.2.1.2.3.2.";
    b.groove = drive;

    // The returns of the chorus add a running arpeggio and move the bass.
    Section a2 = a;
    a2.name = "A with harmony";
    a2.harmony = true;
    a2.bass = "R8R8R.R8R8R.R85A";
    a2.arp = "1.2.3.2.1.2.3.4.";

    Section a3 = a2;
    a3.name = "A last time";
    a3.bass = "R.R8R.R85.R8R.5A";
    a3.arp = "3.2.1.2.3.4.5.4.";

    // The breakdown: strings and a running arpeggio, the claps only, a
    // snare roll into the return.
    Section breakdown;
    breakdown.name = "breakdown";
    breakdown.chords = "1 6 4 5^ 1 6 4 5^";
    breakdown.arp = "1.3.2.3.1.3.2.3.";
    breakdown.groove = half;
    breakdown.groove.kick = breakdown.groove.snare = breakdown.groove.hat = "";
    breakdown.groove.perc = "----x-------x---";
    breakdown.groove.fillKick = "";
    breakdown.fillEvery = 8;
    breakdown.level = 0.5;
    breakdown.crash = false;

    Section b2 = b;
    b2.name = "B with harmony";
    b2.harmony = true;
    b2.bass = "R.R8R.5.R.R8R.5A";
    b2.arp = "1.3.2.4.3.5.4.2.";

    s.sections = {intro, build, b, a2, breakdown, b2, a3};
    s.restartSection = 1;
    return s;
}

// Track 3: mysterious, D Dorian, 92 BPM. Bell melody ringing in a hall over
// glassy pads and a round sub bass, a deep kick and a hall snare, toms in
// the turns. Wide and echoing: the parts spread far apart, long echoes.
Song DeepWaters() {
    Song s;
    s.title = "Deep Waters";
    s.bpm = 92;
    s.tonic = 62;  // D4; the bell plays an octave up
    s.scale = kDorian;
    s.padLow = 50;
    s.arpLow = 57;
    s.bassLow = 33;
    s.band.lead = Timbre::Bell;
    s.band.harmony = Timbre::Bell;
    s.band.arp = Timbre::EPiano;
    s.band.pad = Timbre::GlassPad;
    s.band.bass = Timbre::SubBass;
    s.band.perc = Timbre::Tom;
    s.band.kick = Timbre::KickDeep;
    s.band.snare = Timbre::SnareHall;
    s.band.width = 2.0;
    s.band.tone = {0.0, 2.0, 500.0, -9.0};  // deep and dark
    s.band.echoRows = 3;
    s.band.echoPercent = 55;
    s.band.leadVolume = 56;
    s.band.harmonyVolume = 32;
    s.band.arpVolume = 12;
    s.band.padVolume = 11;
    s.band.bassVolume = 24;
    s.band.kickVolume = 30;
    s.band.snareVolume = 60;
    s.band.hatVolume = 64;
    s.band.percVolume = 34;
    s.band.gain = 1.2;

    Groove broken{"X-----x---X-----", "--------x-------", "x-o-x-o-x-o-x-oO", "----------------",
                  "X-----x---X-x---", "--------x-------", "x-o-x-o-x-o-----", "----------2-3-44"};
    Groove pulse{"X-------X-------", "----------------", "----o-------o---", "----------------",
                 "X-------X-------", "----------------", "", "--------1-2-3-44"};

    Groove pulseHats{"X-------X-------", "----------------", "xgogxgogxgogxgoO", "----------------",
                     "X-------X-------", "----------------", "", "--------1-2-3-44"};

    Section intro;
    intro.name = "intro";
    intro.bars = 4;
    intro.chords = "1 4 1 4";
    intro.groove = pulseHats;
    intro.crash = false;
    intro.arp = "1...3.5.2...4.6.";
    intro.melody = "5:8 1':8 | 6:8 4:8 | 3:8 2:4 1:4 | 4:12 -:4 |";
    intro.melodyOctave = 1;
    intro.echo = true;
    intro.leadVolume = 34;
    intro.bass = "R.......R...5...";
    intro.level = 0.9;

    Section a;
    a.name = "A building";
    a.chords = "1 4 1 4 7 3 4 5";
    a.melodyOctave = 1;
    a.melody =
        "1:6 3:2 5:8 | 6:4 5:4 4:8 | 3:6 2:2 1:4 5,:4 | 6,:8 5,:8 | "
        "2:6 1:2 7,:4 5,:4 | 5:8 6:2 5:2 3:4 | 4:6 5:2 6:4 4:4 | 5:16 |";
    a.bass = "R.......R...5...";
    a.arp = "1...3...2...4...";
    a.groove = pulseHats;
    a.echo = true;
    a.level = 0.92;

    Section b;
    b.name = "B";
    b.chords = "3 7 4 1 2 5 4 1";
    b.melodyOctave = 1;
    b.echo = true;
    b.melody =
        "1:4 7,:4 5,:8 | 7,:4 1:4 7,:4 5,:4 | 6,:8 4,:8 | 5,:12 -:4 | "
        "5,:4 2:4 5:4 6:4 | 1':8 7:4 5:4 | 6:4 4:4 2:4 4:4 | 1:12 -:4 |";
    b.bass = "R.....5.R.......";
    b.arp = "1.....3.....2...";
    b.groove = broken;

    Section deep;
    deep.name = "depths";
    deep.chords = "1 1 4 4 1 1 7 5";
    deep.arp = "1..2..3..4..3..2";
    deep.groove = pulse;
    deep.groove.kick = deep.groove.fillKick = "";
    deep.level = 0.5;
    deep.crash = false;

    // The returns move the accompaniment: a flowing arpeggio and a walking
    // bass under the echoing bell, then a harmony voice.
    Section a2 = a;
    a2.name = "A with echo";
    a2.groove = broken;
    a2.level = 1.0;
    a2.arp = "1..2..3..4..5..3";
    a2.bass = "R.....5.R...5.8.";

    Section b2 = b;
    b2.name = "B with harmony";
    b2.echo = false;
    b2.harmony = true;
    b2.arp = "3...2...1...5...";
    b2.bass = "R...R...5...R.5.";

    s.sections = {intro, a, b, deep, a2, b2};
    s.restartSection = 1;
    return s;
}

// Track 4: the menu's tune, calm but catchy, G major, 104 BPM. A plucked
// electric-piano melody with a syncopated hook, warm pads, a round finger
// bass walking, a soft kick, claps and a shaker, close and warm.
Song Lounge() {
    Song s;
    s.title = "Vorna Lounge";
    s.bpm = 104;
    s.tonic = 67;  // G4
    s.scale = kMajor;
    s.padLow = 52;
    s.arpLow = 62;
    s.bassLow = 36;
    s.band.lead = Timbre::EPiano;
    s.band.harmony = Timbre::EPiano;
    s.band.arp = Timbre::Pluck;
    s.band.pad = Timbre::WarmPad;
    s.band.bass = Timbre::RoundBass;
    s.band.perc = Timbre::Shaker;
    s.band.kick = Timbre::KickSoft;
    s.band.snare = Timbre::Clap;
    s.band.width = 0.95;
    s.band.tone = {-6.0, 3.0, 600.0, -6.0};   // warm, full middle
    s.band.leadVolume = 52;
    s.band.harmonyVolume = 34;
    s.band.arpVolume = 34;
    s.band.padVolume = 27;
    s.band.bassVolume = 23;
    s.band.kickVolume = 30;
    s.band.snareVolume = 58;
    s.band.hatVolume = 50;
    s.band.percVolume = 58;
    s.band.gain = 1.2;

    Groove soft{"X-------X-----x-", "----x-------x---", "x-o-x-o-x-o-x-o-", "-gx--gx--gx--gx-",
                "X-------X-x-----", "----x-------x-o-", "", ""};
    Groove shaker{"X-------X-------", "----------------", "--o---o---o---o-", "x-o-x-o-x-o-x-o-",
                  "", "", "", ""};

    Section intro;
    intro.name = "intro";
    intro.bars = 4;
    intro.chords = "4 5 3 6";
    intro.arp = "1.2.3.4.3.2.1.2.";
    intro.bass = "R.......5.......";
    intro.groove = shaker;
    intro.crash = false;
    intro.level = 0.92;

    Section a;
    a.name = "A";
    a.chords = "1 6 4 5 1 6 2 5";
    a.melody =
        "5:3 3:3 5:2 6:4 5:4 | 3:3 2:3 3:2 6,:8 | 4:3 3:3 4:2 6:4 5:4 | 2:8 -:4 5,:4 | "
        "5:3 3:3 5:2 1':4 7:4 | 6:3 5:3 3:2 5:8 | 4:3 3:3 2:2 1:4 2:4 | 2:12 -:4 |";
    a.bass = "R...R...5...A...";
    a.arp = "1...3...2...3...";
    a.groove = soft;
    // The first time the hook builds over the shaker and kick alone.
    Section build = a;
    build.name = "A building";
    build.groove = shaker;
    build.groove.fillSnare = "--------x---x-xo";
    build.level = 0.92;

    Section b;
    b.name = "B";
    b.chords = "4 5 3 6 4 5 1 1";
    b.melody =
        "1':6 7:2 6:4 5:4 | 6:6 5:2 2:8 | 3:6 2:2 3:4 5:4 | 6:12 -:4 | "
        "1':6 7:2 6:4 1':4 | 2':6 1':2 7:4 6:4 | 5:8 3:4 2:4 | 1:12 -:4 |";
    b.bass = "R...5...R...A...";
    b.arp = "1.2.3.4.3.2.1.2.";
    b.groove = soft;

    // The breakdown: pads and arpeggio over the shaker alone.
    Section bridge;
    bridge.name = "breakdown";
    bridge.chords = "6 3 4 1 6 3 2 5";
    bridge.arp = "1.3.5.3.2.4.6.4.";
    bridge.groove = shaker;
    bridge.groove.kick = bridge.groove.hat = "";
    bridge.groove.fillSnare = "------------x-xx";
    bridge.fillEvery = 8;
    bridge.level = 0.5;
    bridge.crash = false;

    Section a2 = a;
    a2.name = "A with harmony";
    a2.harmony = true;
    a2.arp = "1.3.2.3.4.3.2.3.";
    a2.bass = "R.R.5...R...A...";

    Section b2 = b;
    b2.name = "B with echo";
    b2.echo = true;
    b2.arp = "3.2.1.2.3.4.5.4.";
    b2.bass = "R...5.R.R...A...";

    s.sections = {intro, build, b, bridge, a2, b2};
    s.restartSection = 1;
    return s;
}

// Track 5: tense, E harmonic minor, 150 BPM. A stabbing ostinato, the
// Neapolitan F major chord, a biting reed lead with a harmony line, a
// growling bass, a tight kick and a ringing metal snare, toms; quick echoes
// thrown wide.
Song Pursuit() {
    Song s;
    s.title = "Pursuit";
    s.bpm = 150;
    s.tonic = 64;  // E4
    s.scale = kHarmonicMinor;
    s.padLow = 52;
    s.arpLow = 52;
    s.bassLow = 28;
    s.band.lead = Timbre::ReedLead;
    s.band.harmony = Timbre::SquareLead;
    s.band.arp = Timbre::Pluck;
    s.band.pad = Timbre::Strings;
    s.band.bass = Timbre::ReeseBass;
    s.band.perc = Timbre::Tom;
    s.band.kick = Timbre::KickTight;
    s.band.snare = Timbre::SnareMetal;
    s.band.width = 1.25;
    s.band.tone = {-8.0, 7.0, 2200.0, -7.0};   // biting upper middle
    s.band.echoRows = 2;
    s.band.echoPercent = 45;
    s.band.leadVolume = 52;
    s.band.harmonyVolume = 34;
    s.band.arpVolume = 38;
    s.band.padVolume = 28;
    s.band.bassVolume = 30;
    s.band.kickVolume = 40;
    s.band.hatVolume = 48;
    s.band.percVolume = 36;
    s.band.gain = 1.08;

    Groove chase{"X-----X-X-----X-", "----X-------X---", "xgxgxgxgxgxgxgxg", "----------------",
                 "X-----X-X-X-X-X-", "----X-------XoXX", "xgxgxgxgxgxgx---", "--------1-2-3-44"};
    Groove toms{"X-------X-------", "----------------", "----x-------x---", "1---3---2---4-44",
                "X-------X-------", "------------xoXX", "", "1-1-2-2-3-3-4444"};

    const std::string ostinato = "1.2.3.2.1.2.3.2.";

    Section intro;
    intro.name = "intro";
    intro.bars = 4;
    intro.chords = "1 1 b2 1";
    intro.arp = ostinato;
    intro.groove = toms;
    intro.level = 0.9;

    Section a;
    a.name = "A";
    a.chords = "1 6 4 5 1 6 b2 5";
    a.melody =
        "1:2 1:2 3:2 1:2 5:4 4:2 3:2 | 3:6 1:2 6,:8 | 1:2 1:2 3:2 1:2 4:4 3:2 1:2 | 7,:8 2:4 4:4 | "
        "5:2 5:2 6:2 5:2 1':4 7:2 6:2 | 6:6 3:2 1:8 | b2:4 4:4 6:4 4:4 | 7,:8 -:4 5,:4 |";
    a.bass = "R.R.R.R.R.R.R.8.";
    a.arp = ostinato;
    a.groove = chase;
    // The first time the chase builds: kick and hats, the snare in the fills.
    Section build = a;
    build.name = "A building";
    build.groove.snare = "";
    build.level = 0.92;

    Section b;
    b.name = "B";
    b.chords = "4 1 4 1 6 b2 5 5";
    b.melody =
        "1':6 7:2 6:4 3:4 | 5:12 3:4 | 1':6 2':2 3':4 1':4 | 7:4 1':8 5:4 | "
        "6:4 3:4 1:4 6:4 | b2':8 6:4 4:4 | 7:6 1':2 2':8 | 7:12 -:4 |";
    b.bass = "R.R.R.R.R.R.R.5A";
    b.arp = ostinato;
    b.groove = chase;

    // The chorus returns over a changed ostinato, the last time an octave up.
    Section a2 = a;
    a2.name = "A with harmony";
    a2.harmony = true;
    a2.arp = "1.2.3.4.3.2.1.2.";
    a2.bass = "R.R8R.R8R.R8R.8.";

    Section a3 = a2;
    a3.name = "A an octave up";
    a3.melodyOctave = 1;
    a3.arp = "3.2.1.2.3.2.4.2.";
    a3.bass = "R8R.R8R.R8R.R85.";

    // The breakdown: strings and the ostinato over distant toms.
    Section breakdown;
    breakdown.name = "breakdown";
    breakdown.chords = "1 1 6 6 4 4 5 5";
    breakdown.arp = "1.2.3.2.1.2.3.2.";
    breakdown.groove = toms;
    breakdown.groove.kick = breakdown.groove.hat = breakdown.groove.fillKick = "";
    breakdown.level = 0.5;
    breakdown.crash = false;

    Section b2 = b;
    b2.name = "B with echo";
    b2.echo = true;
    b2.arp = "3.2.1.2.3.4.3.2.";
    b2.bass = "R.R.R8R.R.R.R85A";

    s.sections = {intro, build, b, a2, breakdown, b2, a3};
    s.restartSection = 1;
    return s;
}

}  // namespace

// Builds all five pieces anew on each call. The place in the list is the track number, so a piece
// added anywhere but at the end renumbers those after it.
std::vector<Song> GameSongs() { return {BrightRoll(), Overdrive(), DeepWaters(), Lounge(), Pursuit()}; }

}  // namespace audiogen
