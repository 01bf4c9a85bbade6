// The frame durations of a replay, written compactly (see replay_file.h).
//
//   us 1 16667+12-3*4+180       frames 1 to 7: 16667 us, 16679 us, four of
//                               16676 us, then 16856 us
//   ms 8 3600 16.666666666666668   frames 8 to 3607 took that many ms each
//
// A "us" line holds frames measured in whole microseconds, in one word: its
// first duration as it is, each later one as the change from the one before
// with its sign (which also parts it from the one before); "*N" after a
// duration says that N frames in a row took it. Any
// other duration goes on an "ms" line with the count of the equal ones in
// a row, written so that it reads back to the same double.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class FrameLineWriter {
public:
    // Frame `frame` (the one after the last added) took `ms`. Returns the
    // lines this finishes, each with its line break (often none).
    std::string Add(long frame, double ms);
    // The line being built, finished; empty when there is none.
    std::string Finish();

private:
    enum class Kind { None, Micro, Milli };
    void StartLine(Kind kind, long frame, double ms, long long us);
    void EndToken();

    Kind kind = Kind::None;
    long firstFrame = 0;
    long frames = 0;        // in the line being built
    std::string tokens;     // the finished tokens of a "us" line
    long long lastUs = 0;   // the duration of the open token
    long long tokenChange = 0;
    long tokenCount = 0;
    double lineMs = 0.0;    // the duration of an "ms" line
};

// A duration in milliseconds from 0 to longestMs, as written with "%.17g".
bool ReadMsWord(std::string_view word, double longestMs, double& ms);

// Reads a "us" or "ms" line of frames from `nextFrame` on into `frameMs`.
// False when the line is not one, is damaged, or starts at another frame.
bool ReadFrameLine(const std::vector<std::string_view>& words, long nextFrame, double longestMs,
                   std::vector<double>& frameMs);
