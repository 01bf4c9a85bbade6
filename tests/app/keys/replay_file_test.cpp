// The replay text: what is written reads back exactly; anything else is
// refused with the line that is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/keys/replay_file.h"
#include "app/keys/replay_frames.h"
#include "kernel/virtual_keys.h"

namespace {

// Writes replay texts with the program's own line functions, or by hand where the text must be
// wrong or old, and gives them to ReadReplayText. Its answer holds an outcome, the replay itself,
// an error, and a note of what a cut has lost. In a text the frames count up from 1 without gaps,
// and a key stands before the line of the frame it belongs to. FrameLineWriter packs frames into
// runs, so Finish has to be called before a line of another kind is added and at the end.
constexpr const char* kVersion = "1.2.3";

// The seed is the largest 32-bit unsigned value, which a signed reading would not hold, and the
// music is 0, which must not pass for a missing volume. No game to continue is set, so the text
// has no continue line.
std::string Header()
{
    Replay start;
    start.seed = 4294967295u;
    start.resolutionIndex = 2;
    start.effectsVolume = 70;
    start.musicVolume = 0;
    start.nearCamera = true;
    return ReplayHeaderText(start, kVersion);
}

TEST(ReplayFile, WhatIsWrittenReadsBackToTheSameBits)
{
    // These need all their digits: 0.1 + 0.2 is 0.30000000000000004, and the last value is the
    // nearest double above 20, which shorter output would round to 20. Zero is a valid duration.
    const std::vector<double> durations = {16.713000000000001, 0.1 + 0.2, 1.0 / 3.0, 0.0, 123456.78901234567,
                                           std::nextafter(20.0, 21.0)};
    std::string text = Header() + ReplayKeyLine(1, Vk::Enter, true);
    long frame = 0;
    for (double ms : durations) {
        ++frame;
        text += ReplayFrameLine(frame, ms);
        // Frame 2 has just been written, so the keys that follow it are those of frame 3. Several
        // keys may share one frame, and they keep their order.
        if (frame == 2)
            text += ReplayKeyLine(3, Vk::Enter, false) + ReplayKeyLine(3, 'Q', true) + ReplayKeyLine(3, 200, true) +
                    ReplayKeyLine(3, Vk::Back, true);
        // A rank line names no frame; its place among the frame lines is all that dates it.
        if (frame == 4)
            text += ReplayRankLine(3) + ReplayKeyLine(5, Vk::F1 + 4, true);
    }
    const ReplayReading r = ReadReplayText(text, kVersion);
    ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error << "\n" << text;
    EXPECT_EQ(r.replay.seed, 4294967295u);
    EXPECT_EQ(r.replay.resolutionIndex, 2);
    EXPECT_EQ(r.replay.effectsVolume, 70);
    EXPECT_EQ(r.replay.musicVolume, 0);
    EXPECT_TRUE(r.replay.nearCamera);
    ASSERT_EQ(r.replay.frameMs.size(), durations.size());
    for (size_t i = 0; i < durations.size(); ++i)
        EXPECT_EQ(r.replay.frameMs[i], durations[i]) << i;  // exactly, not nearly
    // One key for frame 1, four for frame 3 and one for frame 5. The count is asserted because the
    // lines below index into the list.
    ASSERT_EQ(r.replay.keys.size(), 6u);
    EXPECT_EQ(r.replay.keys[0].frame, 1);
    EXPECT_EQ(r.replay.keys[0].virtualKey, Vk::Enter);
    EXPECT_EQ(r.replay.keys[0].type, ScriptEvent::KeyDownEvent);
    EXPECT_EQ(r.replay.keys[1].type, ScriptEvent::KeyUpEvent);
    EXPECT_EQ(r.replay.keys[2].virtualKey, 'Q');
    EXPECT_EQ(r.replay.keys[3].virtualKey, 200);
    EXPECT_EQ(r.replay.keys[4].virtualKey, Vk::Back);  // a one-digit code, not the digit's key
    EXPECT_EQ(r.replay.keys[5].virtualKey, Vk::F1 + 4);
    EXPECT_EQ(r.replay.keys[5].frame, 5);
    EXPECT_EQ(r.replay.ranks, std::vector<int>{3});
}

TEST(ReplayFile, TheKeptGameToContinueIsWrittenOnlyWhenThereIsOneAndOnlyBeforePlay)
{
    Replay start;
    EXPECT_EQ(ReplayHeaderText(start, kVersion).find("continue"), std::string::npos);
    start.continueLevel = 3;
    start.continueScore = 250;
    const std::string header = ReplayHeaderText(start, kVersion);
    const ReplayReading r = ReadReplayText(header + ReplayFrameLine(1, 5.0), kVersion);
    ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error;
    EXPECT_EQ(r.replay.continueLevel, 3);
    EXPECT_EQ(r.replay.continueScore, 250);
    // Without a continue line the level reads back as 1.
    EXPECT_EQ(ReadReplayText(Header() + ReplayFrameLine(1, 5.0), kVersion).replay.continueLevel, 1);

    // The line is refused after a frame has run, when it is given twice, and when it names level
    // 0.
    for (const std::string& late : {Header() + ReplayFrameLine(1, 5.0) + "continue 3 250\n",
                                    header + "continue 3 250\n", Header() + "continue 0 5\n"})
        EXPECT_EQ(ReadReplayText(late, kVersion).outcome, ReplayReading::Damaged) << late;
}

TEST(ReplayFile, KeysAfterTheLastFrameAreDropped)
{
    // The key waits for frame 2, which the text never reaches. That is no damage, as a recording
    // may end between a key and its frame.
    const std::string text = Header() + ReplayFrameLine(1, 5.0) + ReplayKeyLine(2, Vk::Up, true);
    const ReplayReading r = ReadReplayText(text, kVersion);
    ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error;
    EXPECT_TRUE(r.replay.keys.empty());
}

// A recording that stopped in the middle of a line (the disk ran full):
// every cut after the header reads its whole lines and says that the rest
// is lost; a cut at the end of a line loses nothing.
TEST(ReplayFile, ARecordingCutInALineReadsItsWholeLines)
{
    const std::vector<std::string> lines = {ReplayFrameLine(1, 16.25), ReplayKeyLine(2, Vk::Up, true),
                                            ReplayFrameLine(2, 17.5), ReplayRankLine(4), ReplayFrameLine(3, 15.0)};
    std::string text = Header();
    // Counted rather than fixed, so that the line numbers expected below follow the header if it
    // changes.
    const int headerLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // Where each whole line ends, with the frames read by then.
    std::vector<std::pair<size_t, size_t>> ends = {{text.size(), 0}};
    for (const std::string& line : lines) {
        text += line;
        // Only lines that begin with "frame" add to the count, so for these five lines it runs 0,
        // 1, 1, 2, 2, 3.
        ends.emplace_back(text.size(), ends.back().second + (line.rfind("frame", 0) == 0 ? 1 : 0));
    }
    for (size_t whole = 0; whole + 1 < ends.size(); ++whole) {
        // The first cut falls exactly at a line's end and loses nothing. The last one leaves out
        // only the newline, and the line still counts as lost: without its newline "frame 1 16.2"
        // could be all of a line or the start of "frame 1 16.25".
        for (size_t cut = ends[whole].first; cut < ends[whole + 1].first; ++cut) {
            SCOPED_TRACE(cut);
            const ReplayReading r = ReadReplayText(text.substr(0, cut), kVersion);
            ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error;
            EXPECT_EQ(r.replay.frameMs.size(), ends[whole].second);
            const int lastWhole = headerLines + static_cast<int>(whole);
            EXPECT_EQ(r.lost, cut == ends[whole].first
                                  ? ""
                                  : "its last line " + std::to_string(lastWhole + 1) +
                                        " is cut short and lost: it plays up to line " + std::to_string(lastWhole));
        }
    }
}

TEST(ReplayFile, DamageIsRefusedNamingTheLine)
{
    const std::string good = Header() + ReplayFrameLine(1, 5.0);
    // A us line gives its first frame, a duration in microseconds and then signed changes: "10-20"
    // asks for 10 and then for -10. 90000000000 microseconds are 90000 s, more than the 86400 s of
    // a day. An ms line gives first frame, count and duration.
    const struct {
        // Two of the texts contain a zero byte and are built with their length, 11 and 16
        // characters, because a plain literal would end at that byte.
        std::string text;
        ReplayReading::Outcome outcome;
        // A part of the error, not all of it, so the wording around it may change while the place
        // or reason must stay.
        const char* said;
    } cases[] = {
        {"", ReplayReading::NotAReplay, "not a vorna replay"},
        {"seed 4\n", ReplayReading::NotAReplay, "not a vorna replay"},
        {"\x89PNG\r\n", ReplayReading::NotAReplay, "not a vorna replay"},
        {"vorna replay 0.9\nseed 1\n", ReplayReading::OtherVersion, "recorded by vorna 0.9"},
        {"vorna replay 1.2.3\n", ReplayReading::Damaged, "before its seed line"},
        {"vorna replay 1.2.3\nseed 1\nresolution 640x480\nsound 50\n", ReplayReading::Damaged, "music"},
        {"vorna replay 1.2.3\nseed -1\n", ReplayReading::Damaged, "line 2"},
        {"vorna replay 1.2.3\nresolution 640x480\n", ReplayReading::Damaged, "line 2"},
        {"vorna replay 1.2.3\nseed 1\nresolution 320x200\n", ReplayReading::Damaged, "line 3"},
        {"vorna replay 1.2.3\nseed 1\nresolution 640x480\nsound 101\n", ReplayReading::Damaged, "line 4"},
        {good + "frame 3 5\n", ReplayReading::Damaged, "line 8"},           // a frame left out
        {good + "frame 1 5\n", ReplayReading::Damaged, "line 8"},           // a frame twice
        {good + "key 1 Up down\n", ReplayReading::Damaged, "line 8"},       // a key for a frame already run
        {good + "frame 2 -1\n", ReplayReading::Damaged, "line 8"},
        {good + "frame 2 nan\n", ReplayReading::Damaged, "line 8"},
        {good + "frame 2 1e400\n", ReplayReading::Damaged, "line 8"},
        {good + "frame 2 5 6\n", ReplayReading::Damaged, "line 8"},
        {good + "key 2 Bogus down\n", ReplayReading::Damaged, "line 8"},
        {good + "key 2 Up sideways\n", ReplayReading::Damaged, "line 8"},
        {good + "rank 11\n", ReplayReading::Damaged, "line 8"},
        {good + "seed 5\n", ReplayReading::Damaged, "line 8"},
        {good + "frame 3 5\nframe 2 5", ReplayReading::Damaged, "line 8"},  // a cut line does not hide a damaged one
        {good + std::string("frame 2 5\0\n", 11), ReplayReading::Damaged, "line 8"},
        {good + std::string("key 2 Up\0x down\n", 16), ReplayReading::Damaged, "line 8"},
        // Runs of frames, and formats this program does not know.
        {"vorna replay 1.2.3 format 3\nseed 1\n", ReplayReading::OtherVersion, "format 3"},
        {"vorna replay 1.2.3 format \nseed 1\n", ReplayReading::OtherVersion, "format"},
        {good + "us 3 20000\n", ReplayReading::Damaged, "line 8"},
        {good + "us 1 20000\n", ReplayReading::Damaged, "line 8"},
        {good + "us 2 +5\n", ReplayReading::Damaged, "line 8"},     // no first duration
        {good + "us 2 5*0\n", ReplayReading::Damaged, "line 8"},
        {good + "us 2 5*\n", ReplayReading::Damaged, "line 8"},
        {good + "us 2 5--3\n", ReplayReading::Damaged, "line 8"},
        {good + "us 2 10-20\n", ReplayReading::Damaged, "line 8"},  // below zero
        {good + "us 2 5+x\n", ReplayReading::Damaged, "line 8"},
        {good + "us 2 5 6\n", ReplayReading::Damaged, "line 8"},
        {good + "us 2 90000000000\n", ReplayReading::Damaged, "line 8"},  // longer than a day
        {good + "us 2 5*99999999999\n", ReplayReading::Damaged, "line 8"},
        {good + "ms 2 0 5\n", ReplayReading::Damaged, "line 8"},
        {good + "ms 2 2 x\n", ReplayReading::Damaged, "line 8"},
        {good + "ms 2 2 -1\n", ReplayReading::Damaged, "line 8"},
        {good + "ms 2 2\n", ReplayReading::Damaged, "line 8"},
        {good + "ms 2 16777216 5\n", ReplayReading::Damaged, "line 8"},  // more frames than a replay holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ReplayReading r = ReadReplayText(c.text, kVersion);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_NE(r.error.find(c.said), std::string::npos) << r.error;
    }
}

// A replay of `durations` as the recorder writes it.
std::string Recorded(const std::vector<double>& durations)
{
    // Add may keep a frame back while its run can still grow, so the text is complete only with
    // what Finish returns.
    FrameLineWriter writer;
    std::string text = Header();
    long frame = 0;
    for (double ms : durations)
        text += writer.Add(++frame, ms);
    return text + writer.Finish();
}

// Paced frames: a period and a wake-up that wanders by tens of microseconds.
std::vector<double> PacedFrames(int count)
{
    std::vector<double> ms;
    // A fixed start gives the same frames on every run, so a failure can be repeated. The
    // arithmetic is unsigned, where overflow wraps by definition.
    unsigned noise = 12345;
    for (int i = 0; i < count; ++i) {
        noise = noise * 1103515245u + 12345u;
        // The remainder is 0 to 120, so the period moves by -60 to +60 microseconds: 16607 to
        // 16727, or 16.607 to 16.727 ms. The upper bits are taken because the low bits of such a
        // generator repeat after few steps.
        ms.push_back(static_cast<double>(16667 + static_cast<int>((noise >> 16) % 121) - 60) / 1000.0);
    }
    return ms;
}

TEST(ReplayFrames, EveryRunOfFramesReadsBackToTheSameBits)
{
    // A sixtieth of a second is no whole number of microseconds, so these frames cannot be kept
    // exactly as such.
    const std::vector<double> sixtieth(150, 1000.0 / 60.0);
    std::vector<double> mixed = PacedFrames(70);
    // Goes back and forth between whole microseconds and other values, between repeats and single
    // frames, so that runs have to end and start again. 86'400'000 ms is exactly one day and must
    // still be accepted; 0.001 ms is one microsecond.
    mixed.insert(mixed.end(), {1.0 / 3.0, 1.0 / 3.0, 0.0, 0.0, 20.0, 20.0, 20.0, 86'400'000.0, 0.001, 0.1 + 0.2});
    mixed.insert(mixed.end(), sixtieth.begin(), sixtieth.end());
    const struct {
        const char* what;
        std::vector<double> durations;
    } cases[] = {
        {"paced", PacedFrames(500)},
        {"a fixed step of a sixtieth", sixtieth},
        {"a fixed step of whole microseconds", std::vector<double>(130, 20.0)},
        {"everything", mixed},
        {"one frame", {16.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Recorded(c.durations);
        const ReplayReading r = ReadReplayText(text, kVersion);
        ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error << "\n" << text;
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(r.replay.frameMs.size(), c.durations.size());
        for (size_t i = 0; i < c.durations.size(); ++i)
            ASSERT_EQ(r.replay.frameMs[i], c.durations[i]) << i;  // exactly, not nearly
    }
}

// A minute at 60 frames a second, paced or fixed-step, in a few kilobytes.
TEST(ReplayFrames, AMinuteOfPlayTakesLittleRoom)
{
    // Taken off below, so that the limits measure the frames alone.
    const size_t header = Header().size();
    // 20 KiB for 3600 frames is under 6 bytes a frame, while a line such as "frame 1 16.667" takes
    // 15 with its newline. The fixed step below gets little more than one byte a frame, which only
    // repeats written as a count can meet.
    EXPECT_LT(Recorded(PacedFrames(3600)).size() - header, size_t{20} * 1024);
    EXPECT_LT(Recorded(std::vector<double>(3600, 1000.0 / 60.0)).size() - header, size_t{4} * 1024);
}

TEST(ReplayFrames, KeysAndRanksSplitTheRunsWhereTheyHappen)
{
    // All four frames last 20 ms and could form a single run, so only the calls to Finish split
    // them.
    FrameLineWriter writer;
    std::string text = Header();
    text += writer.Add(1, 20.0);
    text += writer.Add(2, 20.0);
    // Frames still held by the writer would otherwise land behind the key line of frame 3, and
    // that key would then name a frame out of order.
    text += writer.Finish();
    text += ReplayKeyLine(3, Vk::Space, true);
    text += writer.Add(3, 20.0);
    text += writer.Finish();
    // Zero is a rank like any other and must not be dropped as empty.
    text += ReplayRankLine(0);
    text += writer.Add(4, 20.0);
    text += writer.Finish();
    const ReplayReading r = ReadReplayText(text, kVersion);
    ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error << "\n" << text;
    EXPECT_EQ(r.replay.frameMs, std::vector<double>(4, 20.0));
    ASSERT_EQ(r.replay.keys.size(), 1u);
    EXPECT_EQ(r.replay.keys[0].frame, 3);
    EXPECT_EQ(r.replay.ranks, std::vector<int>{0});
}

TEST(ReplayFrames, ReplaysOfTheFirstFormatStillPlay)
{
    // Written out by hand, so that the test keeps reading the old form whatever the writing
    // functions produce. Its first line names no format, and each frame has a line of its own.
    const std::string text = "vorna replay 1.2.3\nseed 7\nresolution 800x600\nsound 50\nmusic 30\ncamera far\n"
                             "key 1 Enter down\nframe 1 16.713000000000001\nframe 2 0.30000000000000004\n";
    const ReplayReading r = ReadReplayText(text, kVersion);
    ASSERT_EQ(r.outcome, ReplayReading::Read) << r.error;
    EXPECT_EQ(r.replay.seed, 7u);
    // The outer parentheses keep the macro from splitting its argument at the comma between the
    // braces.
    EXPECT_EQ(r.replay.frameMs, (std::vector<double>{16.713000000000001, 0.1 + 0.2}));
    EXPECT_EQ(r.replay.keys.size(), 1u);
}

}  // namespace
