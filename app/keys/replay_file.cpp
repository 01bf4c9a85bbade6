/*
 * Writes and reads the text of a replay: a version line, five header lines in fixed order, then
 * events. ReadReplayText checks the version line itself and passes the further whole lines to a
 * ReplayReader, which fills the Replay; the number of frame times read so far tells which frame is
 * due. Finish must follow the last line, since it finds a header that ended early. The text
 * functions at the end must stay in step with what the reader accepts.
 */
#include "app/keys/replay_file.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/keys/key_names.h"
#include "app/keys/replay_frames.h"
#include "app/saved/printable_text.h"
#include "app/saved/score_table.h"
#include "app/saved/text_lines.h"
#include "kernel/virtual_keys.h"
#include "plugins/common/resolution.h"

namespace {

constexpr std::string_view kMagic = "vorna replay ";
// The format written; format 1 has no format word on the version line.
constexpr std::string_view kFormatWord = " format ";
constexpr std::string_view kFormat = "2";
constexpr int kLargestVolume = 100;
// A frame longer than a day is no measurement of this program's.
constexpr double kLongestFrameMs = 24.0 * 3600.0 * 1000.0;
// Frames are counted in a long; far more than a recording of years.
constexpr long long kLargestFrame = 1'000'000'000'000LL;

// Reads the lines after the version line into `replay`; false with `error`.
class ReplayReader {
public:
    explicit ReplayReader(Replay& r) : replay(r) {}

    // A refused header line leaves header as it was, so Expected names the line that should have
    // stood there.
    bool Line(std::string_view line, int number, std::string& error)
    {
        const std::vector<std::string_view> w = Words(line);
        // A zero byte would end a key's name early: such a line is damaged.
        const bool ok = line.find('\0') == std::string_view::npos &&
                        (header < kHeaderLines ? HeaderLine(w) : EventLine(w));
        if (!ok)
            error = "line " + std::to_string(number) + " '" + PrintableText(std::string(line), 60) + "' is not " +
                    Expected();
        return ok;
    }

    // Each key carries the frame that was due when it was read, so those past the last frame stand
    // together at the back: with 100 frames read, the keys for frame 101 are dropped.
    bool Finish(std::string& error)
    {
        if (header < kHeaderLines) {
            error = "it ends before its " + std::string(kHeaderNames[header]) + " line";
            return false;
        }
        // Keys recorded after the last frame never reached a frame.
        while (!replay.keys.empty() && replay.keys.back().frame > static_cast<long>(replay.frameMs.size()))
            replay.keys.pop_back();
        return true;
    }

private:
    static constexpr int kHeaderLines = 5;
    static constexpr const char* kHeaderNames[kHeaderLines] = {"seed", "resolution", "sound", "music", "camera"};

    std::string Expected() const
    {
        if (header < kHeaderLines)
            return "its '" + std::string(kHeaderNames[header]) + " ...' line";
        return "'key " + std::to_string(NextFrame()) + " KEY down|up', 'us " + std::to_string(NextFrame()) +
               " US...', 'ms " + std::to_string(NextFrame()) + " COUNT MS', 'frame " + std::to_string(NextFrame()) +
               " MS' or 'rank N'";
    }

    long NextFrame() const { return static_cast<long>(replay.frameMs.size()) + 1; }

    // header is both the count of header lines read and the index of the one due, so a missing,
    // repeated or swapped line fails on its name. Values are stored before ok is known and mean
    // nothing after a failure.
    bool HeaderLine(const std::vector<std::string_view>& w)
    {
        if (w.size() != 2 || w[0] != kHeaderNames[header])
            return false;
        long long n = 0;
        bool ok = false;
        switch (header) {
        case 0:
            ok = ParseCount(w[1], UINT_MAX, n);
            replay.seed = static_cast<unsigned>(n);
            break;
        case 1:
            replay.resolutionIndex = ResolutionIndexFromText(std::string(w[1]));
            ok = replay.resolutionIndex >= 0;
            break;
        case 2:
        case 3:
            ok = ParseCount(w[1], kLargestVolume, n);
            (header == 2 ? replay.effectsVolume : replay.musicVolume) = static_cast<int>(n);
            break;
        case 4:
            ok = w[1] == "near" || w[1] == "far";
            replay.nearCamera = w[1] == "near";
            break;
        }
        if (ok)
            ++header;
        return ok;
    }

    // The kept game to continue, once, before the first frame or key.
    bool ContinueLine(const std::vector<std::string_view>& w)
    {
        long long level = 0;
        long long score = 0;
        // The word count is tested before w[1] and w[2] are touched. 'continue 3 1200' gives level
        // 3 and score 1200; level 0 is refused, and so is a second such line.
        if (continueRead || !replay.frameMs.empty() || !replay.keys.empty() || w.size() != 3 ||
            !ParseCount(w[1], INT_MAX, level) || level < 1 || !ParseCount(w[2], INT_MAX, score))
            return false;
        replay.continueLevel = static_cast<int>(level);
        replay.continueScore = static_cast<int>(score);
        continueRead = true;
        return true;
    }

    bool EventLine(const std::vector<std::string_view>& w)
    {
        long long n = 0;
        if (!w.empty() && w[0] == "continue")
            return ContinueLine(w);
        // Rank lines carry no frame number, so they are read before the frame check and may stand
        // anywhere after the header.
        if (w.size() == 2 && w[0] == "rank") {
            if (!ParseCount(w[1], kKeptScores, n))
                return false;
            replay.ranks.push_back(static_cast<int>(n));
            return true;
        }
        if (w.size() >= 3 && (w[0] == "us" || w[0] == "ms"))
            return ReadFrameLine(w, NextFrame(), kLongestFrameMs, replay.frameMs);
        // A frame or key line must carry the frame now due, which reveals a lost or doubled frame
        // line. Key lines do not move the count, so several can share a frame: after 2 frames,
        // 'key 3 ...' lines fit until 'frame 3 ...' comes.
        if (w.size() < 3 || !ParseCount(w[1], kLargestFrame, n) || n != NextFrame())
            return false;
        if (w[0] == "frame" && w.size() == 3) {
            double ms = 0.0;
            if (!ReadMsWord(w[2], kLongestFrameMs, ms))
                return false;
            replay.frameMs.push_back(ms);
            return true;
        }
        if (w[0] == "key" && w.size() == 4 && (w[3] == "down" || w[3] == "up")) {
            ScriptEvent event;
            event.frame = static_cast<long>(n);
            event.virtualKey = VirtualKeyFromName(std::string(w[2]).c_str());
            event.type = w[3] == "down" ? ScriptEvent::KeyDownEvent : ScriptEvent::KeyUpEvent;
            if (event.virtualKey < 0)
                return false;
            replay.keys.push_back(event);
            return true;
        }
        return false;
    }

    Replay& replay;
    int header = 0;
    bool continueRead = false;
};

// The kept game's line, only when there is one.
std::string ContinueLineText(const Replay& start)
{
    if (start.continueLevel == 1 && start.continueScore == 0)
        return std::string();
    return "continue " + std::to_string(start.continueLevel) + " " + std::to_string(start.continueScore) + "\n";
}

}  // namespace

ReplayReading ReadReplayText(std::string_view text, std::string_view version)
{
    ReplayReading reading;
    const std::vector<std::string_view> lines = TextLines(text);
    if (lines.empty() || lines[0].substr(0, kMagic.size()) != kMagic) {
        reading.error = "it is not a vorna replay (its first line is not 'vorna replay VERSION')";
        return reading;
    }
    std::string_view recordedBy = lines[0].substr(kMagic.size());
    // 'X format 2' splits into version X and format 2. With no format word find gives npos, so the
    // format is 1 and the whole rest is the version.
    const size_t formatAt = recordedBy.find(kFormatWord);
    const std::string_view format =
        formatAt == std::string_view::npos ? "1" : recordedBy.substr(formatAt + kFormatWord.size());
    recordedBy = recordedBy.substr(0, formatAt);
    if (recordedBy != version) {
        reading.outcome = ReplayReading::OtherVersion;
        reading.error = "it was recorded by vorna " + PrintableText(std::string(recordedBy), 30) +
                        " and only replays of vorna " + std::string(version) + " can be played";
        return reading;
    }
    if (format != "1" && format != kFormat) {
        reading.outcome = ReplayReading::OtherVersion;
        reading.error = "it is of replay format " + PrintableText(std::string(format), 10) + " and vorna " +
                        std::string(version) + " plays formats 1 and " + std::string(kFormat);
        return reading;
    }
    size_t wholeLines = lines.size();
    // The first line matched kMagic, so text is not empty and back() is allowed. A last line
    // without its newline could hold half a number that still parses, such as 'frame 9 16' cut
    // from 16.67, so it is dropped.
    if (text.back() != '\n') {
        --wholeLines;
        reading.lost = "its last line " + std::to_string(lines.size()) + " is cut short and lost: it plays up to line " +
                       std::to_string(wholeLines);
    }
    ReplayReader reader(reading.replay);
    // Starts at 1 because the version line is done. If the version line is all there is and it
    // lacks its newline, wholeLines is 0, the loop does not run and Finish reports the missing
    // seed line.
    for (size_t i = 1; i < wholeLines; ++i) {
        if (!reader.Line(lines[i], static_cast<int>(i + 1), reading.error)) {
            reading.outcome = ReplayReading::Damaged;
            return reading;
        }
    }
    if (!reader.Finish(reading.error)) {
        reading.outcome = ReplayReading::Damaged;
        return reading;
    }
    reading.outcome = ReplayReading::Read;
    return reading;
}

std::string ReplayHeaderText(const Replay& start, std::string_view version)
{
    // The five header lines must follow the order of kHeaderNames, as the reader takes them in no
    // other.
    return std::string(kMagic) + std::string(version) + std::string(kFormatWord) + std::string(kFormat) + "\n" +
           "seed " + std::to_string(start.seed) + "\n" +
           "resolution " + ResolutionOrFirst(start.resolutionIndex).name + "\n" + "sound " +
           std::to_string(start.effectsVolume) + "\n" + "music " + std::to_string(start.musicVolume) + "\n" +
           "camera " + (start.nearCamera ? "near" : "far") + "\n" + ContinueLineText(start);
}

std::string ReplayKeyLine(long frame, int virtualKey, bool pressed)
{
    // The key is written as a word the reader can turn back: code 5 becomes '05', since '5' would
    // be read as the digit key.
    return "key " + std::to_string(frame) + " " + VirtualKeyName(virtualKey) + (pressed ? " down\n" : " up\n");
}

std::string ReplayFrameLine(long frame, double ms)
{
    char text[64];
    // Seventeen significant digits bring a double back exactly, so the time read is the very one
    // written. At its longest, with 20 characters of frame number and 24 of time, the line stays
    // under 64.
    std::snprintf(text, sizeof text, "frame %ld %.17g\n", frame, ms);
    return text;
}

std::string ReplayRankLine(int rank)
{
    return "rank " + std::to_string(rank) + "\n";
}
