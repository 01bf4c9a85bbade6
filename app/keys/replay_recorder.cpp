/*
 * Turns the events of a running game into lines and appends them to one file descriptor. Frame
 * durations gather in a line writer, so a key or rank line first flushes the pending frame line,
 * which keeps the file in the order things happened. Until Open succeeds fd is -1 and writes do
 * nothing.
 */
#include "app/keys/replay_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/keys/replay_file.h"
#include "app/saved/printable_text.h"
#include "plugins/common/plain_file.h"

ReplayRecorder::~ReplayRecorder()
{
    Write(frames.Finish());
    if (fd >= 0)
        close(fd);
}

bool ReplayRecorder::Open(const std::string& name, std::string& error)
{
    path = name;
    std::string why;
    fd = CreatePlainFileDescriptor(path, why);
    if (fd < 0) {
        error = "--record: cannot write '" + PrintableText(path, 200) + "': " + why;
        return false;
    }
    return true;
}

void ReplayRecorder::Start(const Replay& start, std::string_view version)
{
    Write(ReplayHeaderText(start, version));
}

void ReplayRecorder::Key(long frame, int virtualKey, bool pressed)
{
    Write(frames.Finish());
    Write(ReplayKeyLine(frame, virtualKey, pressed));
}

void ReplayRecorder::Frame(long frame, double ms)
{
    Write(frames.Add(frame, ms));
}

void ReplayRecorder::Rank(int rank)
{
    Write(frames.Finish());
    Write(ReplayRankLine(rank));
}

void ReplayRecorder::Write(std::string_view text)
{
    while (fd >= 0 && !text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written >= 0) {
            // A write may take only part of the text; the loop goes on with the rest.
            text.remove_prefix(static_cast<size_t>(written));
        } else if (errno != EINTR) {
            std::fprintf(stderr, "vorna: the recording %s stops here: %s\n", PrintableText(path, 200).c_str(),
                         std::strerror(errno));
            close(fd);
            // Later writes then do nothing, and the destructor does not close the descriptor
            // twice.
            fd = -1;
        }
    }
}
