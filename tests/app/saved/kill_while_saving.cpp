// Loaded into the real program with LD_PRELOAD: kills it with SIGKILL in the
// middle of replacing the file whose name ends in $VORNA_KILL_FILE, at the
// step $VORNA_KILL_AT names:
//   half-written   half of the new text is in the temporary file
//   before-rename  the temporary file is complete, the old file still there
//   after-rename   the new file has just taken the old one's place
//   after-write-N  the N-th write to the file itself has been made (for a
//                  file written as the program goes)
// or, with $VORNA_KILL_AT full-at-N, lets the disk run full instead: the
// N-th write to the file itself puts down half of its bytes, and every
// write after it fails with ENOSPC.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool At(const char* step)
{
    const char* at = std::getenv("VORNA_KILL_AT");
    return at && std::strcmp(at, step) == 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Watched()
{
    const char* file = std::getenv("VORNA_KILL_FILE");
    return file ? std::string("/") + file : std::string();
}

std::string PathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// A temporary file made to replace the watched one.
bool IsWatchedTemporary(int fd)
{
    return !Watched().empty() && PathOf(fd).find(Watched() + ".tmp-") != std::string::npos;
}

// The N of `prefix`N; 0 for any other step.
long WritesBefore(const char* kPrefix)
{
    const char* at = std::getenv("VORNA_KILL_AT");
    if (!at || std::strncmp(at, kPrefix, std::strlen(kPrefix)) != 0)
        return 0;
    return std::strtol(at + std::strlen(kPrefix), nullptr, 10);
}

void Die()
{
    kill(getpid(), SIGKILL);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size)
{
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const WriteFn realWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    if (At("half-written") && size > 1 && IsWatchedTemporary(fd)) {
        realWrite(fd, data, size / 2);
        Die();
    }
    static long writes = 0;
    static const long lastWrite = WritesBefore("after-write-");
    static const long fullAt = WritesBefore("full-at-");
    const bool watched = (lastWrite > 0 || fullAt > 0) && !Watched().empty() && EndsWith(PathOf(fd), Watched());
    if (watched && fullAt > 0 && ++writes >= fullAt) {
        if (writes > fullAt || size < 2) {
            errno = ENOSPC;
            return -1;
        }
        return realWrite(fd, data, size / 2);
    }
    const ssize_t result = realWrite(fd, data, size);
    if (watched && lastWrite > 0 && ++writes == lastWrite)
        Die();
    return result;
}

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    using RenameFn = int (*)(const char*, const char*);
    static const RenameFn realRename = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    const bool watched = to && !Watched().empty() && EndsWith(to, Watched());
    if (watched && At("before-rename"))
        Die();
    const int result = realRename(from, to);
    if (watched && At("after-rename"))
        Die();
    return result;
}
