// The text of a replay: everything needed to play a game again exactly.
//
//   vorna replay 1.0.0 format 2 the version of the program that recorded it
//                               and of the replay's format
//   seed 1714567890             the seed of the pseudo-random generator
//   resolution 640x480
//   sound 50                    the volumes and camera the game started with
//   music 30
//   camera far
//   continue 3 250              where "Continue" started: level, score (only
//                               when a game was kept: else level 1, score 0)
//   key 1 Enter down            a key event, before frame 1 runs
//   us 1 16713 +327             frames 1 and 2 took 16.713 and 17.040 ms
//   key 3 Enter up
//   ms 3 2 16.666666666666668   frames 3 and 4 took that long each
//   frame 5 16.9                frame 5 took 16.9 ms
//   rank 4                      a finished game took place 4 of the best
//                               scores (0: it did not make the table)
//
// In the order they happened; the key events of frame F come after the
// frames up to F - 1. Frame durations are written so that they read back
// to the same double, runs of frames compactly (replay_frames.h). Replays
// of format 1 (a version line without a format) hold "frame" lines only,
// one a frame, and still play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/keys/key_script.h"

struct Replay {
    unsigned seed = 0;
    int resolutionIndex = 0;
    int effectsVolume = 0;
    int musicVolume = 0;
    bool nearCamera = false;
    int continueLevel = 1;             // the kept game "Continue" resumes
    int continueScore = 0;
    std::vector<double> frameMs;       // frame 1 first
    std::vector<ScriptEvent> keys;     // key events of frames 1 to frameMs.size()
    std::vector<int> ranks;            // of the games finished, in order
};

struct ReplayReading {
    enum Outcome { Read, NotAReplay, OtherVersion, Damaged };
    Outcome outcome = NotAReplay;
    Replay replay;
    std::string error;  // for all but Read: what is wrong, naming the line
    std::string lost;   // for Read: what of a cut recording is left out; empty when nothing
};

// Reads a replay recorded by the program of version `version`; anything
// else, or anything damaged, is refused. A recording whose last line is cut
// short (the disk ran full) reads up to its last whole line, and `lost`
// says so.
ReplayReading ReadReplayText(std::string_view text, std::string_view version);

// The lines, each with its line break.
std::string ReplayHeaderText(const Replay& start, std::string_view version);
std::string ReplayKeyLine(long frame, int virtualKey, bool pressed);
// One frame's line, as replays of format 1 have them.
std::string ReplayFrameLine(long frame, double ms);
std::string ReplayRankLine(int rank);
