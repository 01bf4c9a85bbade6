#include "app/keys/replay_frames.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/saved/text_lines.h"

namespace {

// Frames on one line at most: the recording writes a line at least this
// often, so that a crash loses no more than a second of paced play.
constexpr long kFramesPerLine = 60;
constexpr double kMicrosecondsPerMs = 1000.0;
// Larger than any frame's microseconds, small enough that sums of two stay exact.
constexpr long long kLargestMicroseconds = 100'000'000'000LL;
// The most frames a replay may hold: days of play at 60 a second, hours
// unpaced, and no more memory than the largest replay file of single frames.
constexpr long long kLargestCount = 1LL << 24;

// Whether `ms` is a whole number of microseconds that reads back exactly.
bool WholeMicroseconds(double ms, long long& us)
{
    if (!(ms >= 0.0) || ms > 1e12)
        return false;
    us = std::llround(ms * kMicrosecondsPerMs);
    return static_cast<double>(us) / kMicrosecondsPerMs == ms;
}

std::string CountSuffix(long count)
{
    return count > 1 ? "*" + std::to_string(count) : std::string();
}

// A duration "[+|-]DIGITS[*COUNT]": its number (signed when `signedWord`)
// and how many frames took it.
bool ReadDurationWord(std::string_view word, bool signedWord, long long& number, long long& count)
{
    const size_t star = word.find('*');
    count = 1;
    if (star != std::string_view::npos && (!ParseCount(word.substr(star + 1), kLargestCount, count) || count < 1))
        return false;
    std::string_view digits = word.substr(0, star);
    long long sign = 1;
    if (signedWord && !digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        sign = digits.front() == '-' ? -1 : 1;
        digits.remove_prefix(1);
    } else if (signedWord) {
        return false;
    }
    if (!ParseCount(digits, kLargestMicroseconds, number))
        return false;
    number *= sign;
    return true;
}

}  // namespace

bool ReadMsWord(std::string_view word, double longestMs, double& ms)
{
    const std::string text(word);
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > longestMs)
        return false;
    ms = v;
    return true;
}

namespace {

// Appends `count` frames of `ms`; false when the replay would hold too many.
bool AppendFrames(long long count, double ms, std::vector<double>& frameMs)
{
    if (count > kLargestCount - static_cast<long long>(frameMs.size()))
        return false;
    frameMs.insert(frameMs.end(), static_cast<size_t>(count), ms);
    return true;
}

// The durations of a "us" line's word, each "[+|-]DIGITS[*COUNT]" (no sign
// on the first).
bool ReadMicroWord(std::string_view word, double longestMs, std::vector<double>& frameMs)
{
    long long us = 0;
    bool first = true;
    while (!word.empty()) {
        const size_t end = word.find_first_of("+-", 1);
        long long number = 0, count = 0;
        if (!ReadDurationWord(word.substr(0, end), !first, number, count))
            return false;
        us = first ? number : us + number;
        const double ms = static_cast<double>(us) / kMicrosecondsPerMs;
        if (us < 0 || ms > longestMs || !AppendFrames(count, ms, frameMs))
            return false;
        first = false;
        word = end == std::string_view::npos ? std::string_view() : word.substr(end);
    }
    return !first;
}

}  // namespace

void FrameLineWriter::EndToken()
{
    if (tokenCount == 0)
        return;
    if (!tokens.empty())
        tokens += tokenChange >= 0 ? "+" : "-";
    tokens += std::to_string(tokens.empty() ? lastUs : std::llabs(tokenChange)) + CountSuffix(tokenCount);
    tokenCount = 0;
}

void FrameLineWriter::StartLine(Kind k, long frame, double ms, long long us)
{
    kind = k;
    firstFrame = frame;
    frames = 1;
    tokens.clear();
    lineMs = ms;
    lastUs = us;
    tokenChange = 0;
    tokenCount = 1;
}

std::string FrameLineWriter::Add(long frame, double ms)
{
    long long us = 0;
    const Kind k = WholeMicroseconds(ms, us) ? Kind::Micro : Kind::Milli;
    std::string done;
    if (kind != k || frames >= kFramesPerLine || (k == Kind::Milli && ms != lineMs))
        done = Finish();
    if (kind == Kind::None) {
        StartLine(k, frame, ms, us);
        return done;
    }
    ++frames;
    if (k == Kind::Milli || us == lastUs) {
        ++tokenCount;
        return done;
    }
    EndToken();
    tokenChange = us - lastUs;
    lastUs = us;
    tokenCount = 1;
    return done;
}

std::string FrameLineWriter::Finish()
{
    std::string line;
    if (kind == Kind::Micro) {
        EndToken();
        line = "us " + std::to_string(firstFrame) + " " + tokens + "\n";
    } else if (kind == Kind::Milli) {
        char ms[40];
        std::snprintf(ms, sizeof ms, "%.17g", lineMs);
        line = "ms " + std::to_string(firstFrame) + " " + std::to_string(tokenCount) + " " + ms + "\n";
    }
    kind = Kind::None;
    frames = 0;
    tokenCount = 0;
    return line;
}

bool ReadFrameLine(const std::vector<std::string_view>& w, long nextFrame, double longestMs,
                   std::vector<double>& frameMs)
{
    long long first = 0;
    if (w.size() < 3 || !ParseCount(w[1], nextFrame, first) || first != nextFrame)
        return false;
    if (w[0] == "us")
        return w.size() == 3 && ReadMicroWord(w[2], longestMs, frameMs);
    long long count = 0;
    double ms = 0.0;
    if (w[0] != "ms" || w.size() != 4 || !ParseCount(w[2], kLargestCount, count) || count < 1 ||
        !ReadMsWord(w[3], longestMs, ms))
        return false;
    return AppendFrames(count, ms, frameMs);
}
