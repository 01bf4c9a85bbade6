// The composer's notation turned into pattern cells: chords, melodies,
// pads that hold common tones, the loop's restart, and notation errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/audiogen/composer.h"

namespace {

using audiogen::Section;
using audiogen::Song;

// Row stride used by CellAt to index a pattern's flat cell array. It has to equal the channel
// count of the modules Arrange builds, or each lookup lands on the wrong channel.
constexpr int kChannels = 12;
// The pads' three voices sit on channels 3, 4 and 5, directly before the bass. Channel 1, which
// the tests below write as a plain number, carries the harmony voice or the echo.
constexpr int kLeadChannel = 0, kFirstPadChannel = 3, kBassChannel = 6;

// Natural minor on A is the starting point; tests that read degrees as plain semitones above C set
// the tonic to 60 and the scale to major.
Song BaseSong() {
    Song s;
    s.title = "test";
    s.bpm = 120;
    s.tonic = 57;  // A3
    s.scale = audiogen::kNaturalMinor;
    s.padLow = 52;
    s.bassLow = 33;
    return s;
}

// A bar is 16 rows, so four bars fill one 64-row pattern and the second of two four-bar sections
// starts at row 64.
Section Bars(int bars, const std::string& chords) {
    Section sec;
    sec.name = "s";
    sec.bars = bars;
    sec.chords = chords;
    sec.drums = false;
    sec.crash = false;
    return sec;
}

// The song's rows laid end to end, following the order table.
const xm::Cell& CellAt(const xm::Module& m, int row, int channel) {
    // Row 127, for example, is row 63 of the pattern that the second order entry names. Nothing
    // checks the range, so the row must lie inside the arranged song.
    const xm::Pattern& p = m.patterns[m.orders[static_cast<size_t>(row / 64)]];
    return p.cells[static_cast<size_t>(row % 64) * kChannels + channel];
}

// Cell note 49 is MIDI 60. The result means something only for a struck note, so compare empty
// cells and key-offs by their raw note value.
int MidiOf(const xm::Cell& c) { return c.note + 11; }

// Pitch classes (0 = A) sounding on the pad channels at a row.
std::set<int> PadPitchClasses(const xm::Module& m, int row) {
    std::set<int> pcs;
    for (int ch = kFirstPadChannel; ch < kFirstPadChannel + 3; ++ch) {
        // A held pad leaves empty cells after its strike, so the search goes back to the voice's
        // latest note. Key-offs are stepped over too, which means a released voice still counts
        // with the note it last played.
        for (int r = row; r >= 0; --r) {
            const xm::Cell& c = CellAt(m, r, ch);
            if (c.note != xm::kNoNote && c.note != xm::kKeyOff) {
                // Adding 120 keeps the left side of % positive for notes below A3, since C++ would
                // otherwise give a negative remainder. MIDI 52 becomes 115, and 115 % 12 is 7, an
                // E.
                pcs.insert((MidiOf(c) - 57 + 120) % 12);
                break;
            }
        }
    }
    return pcs;
}

TEST(ComposerTest, ChordSymbolsGiveTheirTones) {
    Song s = BaseSong();
    Section sec = Bars(4, "1 5^ b2 47");
    // One character per row of the bar: a root on the first row and nothing on the other fifteen,
    // so the bass can be read at each multiple of 16.
    sec.bass = "R...............";
    s.sections = {sec};
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    EXPECT_EQ(PadPitchClasses(m, 0), (std::set<int>{0, 3, 7}));      // A minor
    EXPECT_EQ(PadPitchClasses(m, 16), (std::set<int>{7, 11, 2}));    // E major: the raised third
    EXPECT_EQ(PadPitchClasses(m, 32), (std::set<int>{1, 5, 8}));     // B flat major
    // Four chord tones have to fit three pad voices. The root, class 5, can be left out because
    // the bass plays it, as the last entry of roots checks.
    EXPECT_EQ(PadPitchClasses(m, 48), (std::set<int>{8, 0, 3}));     // D minor seventh without its root
    // The bass plays each chord's root in its own octave.
    const int roots[4] = {0, 7, 1, 5};
    for (int bar = 0; bar < 4; ++bar) {
        const xm::Cell& c = CellAt(m, bar * 16, kBassChannel);
        ASSERT_NE(c.note, xm::kNoNote) << "bar " << bar;
        EXPECT_EQ((MidiOf(c) - 57 + 120) % 12, roots[bar]) << "bar " << bar;
        // A range of exactly twelve semitones leaves one possible pitch for each root: from 33 up,
        // A is 33, B flat 34, D 38 and E 40.
        EXPECT_GE(MidiOf(c), s.bassLow);
        EXPECT_LT(MidiOf(c), s.bassLow + 12);
    }
}

TEST(ComposerTest, PadsHoldTonesCommonToTwoChordsAndStrikeAllAtASectionStart) {
    Song s = BaseSong();
    // The first section ends on F major and the second opens on A minor, so two tones are common
    // across the border. Plain holding would leave two pad cells empty at row 64.
    s.sections = {Bars(4, "1 6 1 6"), Bars(4, "1 6 1 6")};
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    // A minor to F major share A and C: only one voice moves.
    int struck = 0;
    for (int ch = kFirstPadChannel; ch < kFirstPadChannel + 3; ++ch)
        if (CellAt(m, 16, ch).note != xm::kNoNote) ++struck;
    EXPECT_EQ(struck, 1);
    // Two of these tones are found by looking back to row 0, the third is the F struck at row 16.
    // Together they show that the held voices kept the right notes.
    EXPECT_EQ(PadPitchClasses(m, 16), (std::set<int>{8, 0, 3}));
    // The second section strikes all three again.
    for (int ch = kFirstPadChannel; ch < kFirstPadChannel + 3; ++ch) EXPECT_NE(CellAt(m, 64, ch).note, xm::kNoNote);
}

TEST(ComposerTest, MelodyDegreesLengthsOctavesAndRests) {
    Song s = BaseSong();
    s.tonic = 60;
    s.scale = audiogen::kMajor;
    Section sec = Bars(4, "1 1 1 1");
    // The number after a colon is a length in rows and stays in force until another is given: b3
    // inherits 2 from the note before it. An apostrophe raises by an octave, a comma lowers by
    // one, a minus rests and a tilde prolongs the previous note.
    sec.melody = "1:4 3 5 1' | 7,:2 b3 #4:4 -:8 | 2:16 | ~:16 |";
    s.sections = {sec};
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    const std::pair<int, int> expected[] = {{0, 60}, {4, 64}, {8, 67}, {12, 72}, {16, 59}, {18, 63}, {20, 66}, {32, 62}};
    for (const auto& [row, midi] : expected) {
        const xm::Cell& c = CellAt(m, row, kLeadChannel);
        EXPECT_EQ(MidiOf(c), midi) << "row " << row;
        EXPECT_NE(c.instrument, 0) << "row " << row;
    }
    // The rest begins at row 16 + 2 + 2 + 4 = 24 and must silence the lead instead of letting the
    // #4 ring on.
    EXPECT_EQ(CellAt(m, 24, kLeadChannel).note, xm::kKeyOff);
    // A held note leaves the rows after it empty.
    for (int row = 33; row < 64; ++row) EXPECT_EQ(CellAt(m, row, kLeadChannel).note, xm::kNoNote) << "row " << row;
}

TEST(ComposerTest, IdenticalSectionsShareAPatternAndTheSongLoopsToItsRestartSection) {
    Song s = BaseSong();
    Section intro = Bars(4, "1 1 1 1");
    Section a = Bars(8, "1 6 3 7 1 6 3 7");
    a.bass = "R...5...R...A...";
    s.sections = {intro, a, a};
    // Each copy of the section is followed by the same section, the second one through the loop.
    // The closing approach note is therefore the same in both, which lets them share patterns.
    s.restartSection = 1;
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    // One pattern for the four-bar intro and two for each eight-bar section. Restart section 1
    // thus lands on order position 1.
    ASSERT_EQ(m.orders.size(), 5u);
    EXPECT_EQ(m.restartPosition, 1);
    EXPECT_EQ(m.orders[1], m.orders[3]);
    EXPECT_EQ(m.orders[2], m.orders[4]);
    EXPECT_LT(m.patterns.size(), m.orders.size());
    EXPECT_EQ(xm::Validate(m), "");
}

TEST(ComposerTest, TheLastApproachNoteLeadsIntoTheRestartSection) {
    Song s = BaseSong();
    Section a = Bars(4, "1 1 1 1");
    // The approach step is the bar's last row, so the notes to inspect are at rows 63 and 127.
    a.bass = "R..............A";
    Section b = Bars(4, "5 5 5 5");
    b.bass = "R..............A";
    s.sections = {a, b};
    s.restartSection = 0;
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    // End of the first section: a step below E, the root of what follows.
    EXPECT_EQ((MidiOf(CellAt(m, 63, kBassChannel)) + 2 - 57 + 120) % 12, 7);
    // End of the song: a step below A, where it loops back to.
    EXPECT_EQ((MidiOf(CellAt(m, 127, kBassChannel)) + 2 - 57 + 120) % 12, 0);
}

TEST(ComposerTest, TheHarmonyVoiceTakesAChordToneBelowTheMelody) {
    Song s = BaseSong();
    s.tonic = 60;
    s.scale = audiogen::kMajor;
    Section sec = Bars(4, "1 4 5 6");
    sec.melody = "3:4 2 1 7, | 6:4 4 2 1 | 7,:4 2 4 5 | 6:4 1' 3' 5 |";
    sec.harmony = true;
    s.sections = {sec};
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    // Pitch classes counted from C here, not from A as in PadPitchClasses, because MIDI numbers
    // are taken modulo 12 directly.
    const std::set<int> chords[4] = {{0, 4, 7}, {5, 9, 0}, {7, 11, 2}, {9, 0, 4}};
    for (int row = 0; row < 64; row += 4) {
        const int melody = MidiOf(CellAt(m, row, kLeadChannel));
        const int second = MidiOf(CellAt(m, row, 1));
        // At least a minor third and at most a major sixth. Under the D at row 4 the chord's C is
        // only 2 semitones away, so the voice has to take the G, 7 below.
        EXPECT_GE(melody - second, 3) << "row " << row;
        EXPECT_LE(melody - second, 9) << "row " << row;
        EXPECT_TRUE(chords[row / 16].count(second % 12)) << "row " << row << ": " << second;
    }
}

TEST(ComposerTest, TheEchoRepeatsTheMelodyThreeRowsLaterAndSofter) {
    Song s = BaseSong();
    s.tonic = 60;
    s.scale = audiogen::kMajor;
    Section sec = Bars(4, "1 1 1 1");
    // The closing rest puts the lead's key-off at row 60, leaving room for its echo at row 63, the
    // pattern's last row.
    sec.melody = "1:8 3 | 5:16 | 3:16 | 1:12 -:4 |";
    sec.echo = true;
    s.sections = {sec};
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    for (int row : {0, 8, 16, 32, 48}) {
        const xm::Cell& lead = CellAt(m, row, kLeadChannel);
        const xm::Cell& echo = CellAt(m, row + 3, 1);
        EXPECT_EQ(echo.note, lead.note) << "row " << row;
        EXPECT_LT(echo.volume, lead.volume) << "row " << row;
    }
    EXPECT_EQ(CellAt(m, 60, kLeadChannel).note, xm::kKeyOff);
    EXPECT_EQ(CellAt(m, 63, 1).note, xm::kKeyOff);
}

// A song's space (its width and its own echo) and a section's level reach
// every note's panning and volume.
TEST(ComposerTest, TheSongsWidthAndEchoAndTheSectionsLevelShapeTheCells) {
    Song s = BaseSong();
    s.band.leadVolume = 48;
    // Width scales the distance from the middle, 128: the lead's 40 becomes 80, giving 208, and
    // the echo's 64 becomes 128, giving 0.
    s.band.width = 2.0;
    s.band.echoRows = 2;
    s.band.echoPercent = 50;
    Section loud = Bars(4, "1 1 1 1");
    loud.melody = "1:16 | 3:16 | 5:16 | 1:16 |";
    loud.echo = true;
    Section quiet = loud;
    // The level applies to lead and echo alike: 48 becomes 24, and the echo's 24 becomes 12.
    quiet.level = 0.5;
    s.sections = {loud, quiet};
    audiogen::InstrumentCache cache;
    xm::Module m;
    ASSERT_TRUE(audiogen::Arrange(s, cache, m));
    // The volume column stores a set-volume command as 0x10 plus the volume, so the offset must go
    // before halves can be compared.
    const auto volume = [](const xm::Cell& c) { return c.volume - 0x10; };
    const xm::Cell& lead = CellAt(m, 0, kLeadChannel);
    const xm::Cell& echo = CellAt(m, 2, 1);
    EXPECT_EQ(volume(lead), 48);
    EXPECT_EQ(echo.note, lead.note) << "the echo comes two rows later";
    EXPECT_EQ(volume(echo), 24);
    EXPECT_EQ(volume(CellAt(m, 64, kLeadChannel)), 24) << "the quieter section";
    EXPECT_EQ(volume(CellAt(m, 66, 1)), 12);
    // Twice as far from the middle: the lead from 168 to 208, its echo from
    // 64 to the left edge.
    EXPECT_EQ(lead.effectParam, 208);
    EXPECT_EQ(echo.effectParam, 0);
}

// The label becomes part of the test's name and must be unique among the cases. The plain function
// pointer means that a spoiling lambda can't capture anything.
struct BadNotation {
    const char* label;
    void (*spoil)(Song&);
};

class ComposerNotationTest : public ::testing::TestWithParam<BadNotation> {};

TEST_P(ComposerNotationTest, IsRefused) {
    Song s = BaseSong();
    Section sec = Bars(4, "1 4 5 1");
    sec.melody = "1:16 | 2:16 | 3:16 | 1:16 |";
    sec.bass = "R...............";
    sec.arp = "1.2.3...........";
    sec.drums = true;
    sec.groove.kick = "X---X---X---X---";
    s.sections = {sec};
    // The change comes last, on a song that already has a melody, bass, arpeggio and drums, so a
    // case needs to alter only the part it is about.
    GetParam().spoil(s);
    audiogen::InstrumentCache cache;
    xm::Module m;
    // Capturing has to start before Arrange runs. A refusal must also print a message, not just
    // return false.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audiogen::Arrange(s, cache, m));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

// Bad steps are placed in lines of the full 16 characters, so that the letter and not the length
// is at fault. The overlong melody takes 68 rows where 64 exist, and restart index 1 is just past
// a single section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerNotationTest,
    ::testing::Values(
        BadNotation{"MelodyBarTooShort", [](Song& s) { s.sections[0].melody = "1:12 | 2:16 |"; }},
        BadNotation{"MelodyTooLong", [](Song& s) { s.sections[0].melody = "1:64 2:4"; }},
        BadNotation{"BadDegree", [](Song& s) { s.sections[0].melody = "8:16"; }},
        BadNotation{"ChordCount", [](Song& s) { s.sections[0].chords = "1 4 5"; }},
        BadNotation{"BadChord", [](Song& s) { s.sections[0].chords = "1 4 x 1"; }},
        BadNotation{"BassBarLength", [](Song& s) { s.sections[0].bass = "R..."; }},
        BadNotation{"BadBassStep", [](Song& s) { s.sections[0].bass = "R......Q........"; }},
        BadNotation{"BadArpStep", [](Song& s) { s.sections[0].arp = "9..............."; }},
        BadNotation{"DrumLineLength", [](Song& s) { s.sections[0].groove.kick = "X---"; }},
        BadNotation{"BarsNotInFours", [](Song& s) {
            // The chords shrink along with the bars so that their count still matches.
            s.sections[0].bars = 3;
            s.sections[0].chords = "1 4 5";
        }},
        BadNotation{"NoSections", [](Song& s) { s.sections.clear(); }},
        BadNotation{"RestartOutside", [](Song& s) { s.restartSection = 1; }}),
    [](const ::testing::TestParamInfo<BadNotation>& info) { return std::string(info.param.label); });

}  // namespace
