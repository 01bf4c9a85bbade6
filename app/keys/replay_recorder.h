// Writing a replay as the game goes (see replay_file.h): every line goes to
// the file in one write of its own as it happens, a line of frames once its
// run ends or holds a second of paced play, so a recording cut off by a
// crash plays up to its last line.
#pragma once

#include <string>
#include <string_view>

#include "app/keys/replay_frames.h"

struct Replay;

class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder();

    // Creates (or empties) the file. False with `error` saying why.
    bool Open(const std::string& path, std::string& error);
    // The version line and how the game starts: seed, resolution, volumes,
    // camera (the frames and keys of `start` are not written).
    void Start(const Replay& start, std::string_view version);
    // A key event that reaches the game before frame `frame` runs.
    void Key(long frame, int virtualKey, bool pressed);
    // Frame `frame` has run and took `ms` milliseconds.
    void Frame(long frame, double ms);
    // A finished game's rank in the best scores (0: not among them).
    void Rank(int rank);

private:
    // A failed write is reported once; the recording then stops and the
    // game goes on.
    void Write(std::string_view text);

    int fd = -1;
    std::string path;
    FrameLineWriter frames;
};
