/*
 * Writes a replay as text to the file that Open has opened: the recording methods each format
 * their text and pass it to Write, and the destructor closes the file.
 */
#include "app/replay_recorder.h"

#include <cerrno>
#include <cstring>

#include "app/printable_text.h"
#include "app/replay_file.h"

ReplayRecorder::~ReplayRecorder()
{
    if (file)
        std::fclose(file);
}

bool ReplayRecorder::Open(const std::string& name, std::string& error)
{
    path = name;
    file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "--record: cannot write '" + PrintableText(path, 200) + "': " + std::strerror(errno);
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
    Write(ReplayKeyLine(frame, virtualKey, pressed));
}

void ReplayRecorder::Frame(long frame, double ms)
{
    Write(ReplayFrameLine(frame, ms));
}

void ReplayRecorder::Rank(int rank)
{
    Write(ReplayRankLine(rank));
}

void ReplayRecorder::Write(const std::string& line)
{
    // Also the case after a write error, so the rest of the recording is dropped without further
    // messages.
    if (!file)
        return;
    // Flushed each time, so what was recorded has left the program's buffer if it ends abruptly.
    if (std::fputs(line.c_str(), file) < 0 || std::fflush(file) != 0) {
        std::fprintf(stderr, "vorna: the recording %s stops here: %s\n", PrintableText(path, 200).c_str(),
                     std::strerror(errno));
        std::fclose(file);
        // Null also keeps the destructor from closing the file again.
        file = nullptr;
    }
}
