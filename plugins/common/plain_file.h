// Opening data files, and the files the game writes, without ever waiting on
// them. A plain open of a named pipe with no writer (or reader) blocks for
// good, and a device or a folder reads or writes as something it is not;
// these open without blocking and take plain files only.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

// What a file that is not a plain file is, for a message.
inline std::string NotPlainFileReason(unsigned mode)
{
    const char* kind = S_ISDIR(mode) ? "a folder"
#ifdef S_ISFIFO
                       : S_ISFIFO(mode) ? "a named pipe"
#endif
                       : S_ISCHR(mode) ? "a device"
                                       : "not a plain file";
    return std::string("it is ") + kind + ", not a plain file";
}

// fopen(path, "rb") for a plain file only; null with `why` (the cause, not
// the path) when it cannot be opened or is no plain file.
inline std::FILE* OpenPlainFile(const std::string& path, std::string& why)
{
    why.clear();
#ifdef _WIN32
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        why = NotPlainFileReason(info.st_mode);
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        why = std::strerror(errno);
    return file;
#else
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        why = NotPlainFileReason(info.st_mode);
    if (!why.empty()) {
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        why = std::strerror(errno);
        close(fd);
    }
    return file;
#endif
}

#ifndef _WIN32
// open(path) for writing a plain file only, emptied, or a new one: never
// waits on a named pipe with no reader and never writes into a device.
// -1 with `why` (the cause, not the path) otherwise.
inline int CreatePlainFileDescriptor(const std::string& path, std::string& why)
{
    why.clear();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A named pipe with no reader refuses a non-blocking writer.
        why = errno == ENXIO ? std::string("it is a named pipe, not a plain file") : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        why = NotPlainFileReason(info.st_mode);
    else if (ftruncate(fd, 0) != 0)
        why = std::strerror(errno);
    if (!why.empty()) {
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
#endif

// True when `path` is a plain file or names none yet, so that
// CreatePlainFile would take it; false with `why` otherwise. Nothing is
// made.
inline bool CanCreatePlainFile(const std::string& path, std::string& why)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return true;  // a missing file is made; other failures are the writer's to tell
    why = NotPlainFileReason(info.st_mode);
    return false;
}

// fopen(path, "wb") for a plain file or a new one only (see
// CreatePlainFileDescriptor); null with `why` otherwise.
inline std::FILE* CreatePlainFile(const std::string& path, std::string& why)
{
#ifdef _WIN32
    why.clear();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        why = std::strerror(errno);
    return file;
#else
    const int fd = CreatePlainFileDescriptor(path, why);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        why = std::strerror(errno);
        close(fd);
    }
    return file;
#endif
}

// Reads a whole plain file of at most `largest` bytes; false with `why`
// (the cause) when it cannot be opened, is no plain file, is larger, or a
// read fails.
inline bool ReadPlainFile(const std::string& path, size_t largest, std::vector<uint8_t>& bytes, std::string& why)
{
    std::FILE* file = OpenPlainFile(path, why);
    if (!file)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (got > largest - bytes.size()) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
        why = "it is larger than " + std::to_string(largest) + " bytes";
    else if (failed)
        why = "reading it failed";
    return !tooLarge && !failed;
}
