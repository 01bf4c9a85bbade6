// The player's small files (settings, best scores): read whole, and
// replaced so that they are never seen half written.
#pragma once

#include <string>
#include <string_view>

enum class StoredFileRead { Read, Missing, Failed };
// Far more than any settings or scores file the game writes.
constexpr size_t kLargestStoredFile = 1 << 20;

// Reads the whole file at `path` into `text`. Missing when there is no such
// file; Failed with `error` saying why when it cannot be read, is not a
// plain file or is larger than `largest` bytes.
StoredFileRead ReadStoredFile(const std::string& path, std::string& text, std::string& error,
                              size_t largest = kLargestStoredFile);

// Replaces the file at `path` with `contents`: the text goes to a temporary
// file in the same folder, is flushed to the disk and renamed over the old
// file, so that a reader, a crash or a full disk at any moment leaves either
// the old file whole or the new one. A symbolic link is written through:
// the file it leads to is replaced and the link stays. The folder is made
// when missing, and temporary files left there by writers that died are
// removed. Contents larger than `largest`, which ReadStoredFile would refuse,
// are not written. False with `error` saying which step failed and why; the
// old file is then as it was and the temporary file is gone.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error,
                         size_t largest = kLargestStoredFile);

// An exclusive advisory lock (flock) on the lock file beside `path` (its
// name with ".lock" added), held while the object lives, so that processes
// that read, change and write the file back do so one after another. The
// folder and the lock file are made when missing; the lock file stays.
class StoredFileLock {
public:
    explicit StoredFileLock(const std::string& path);
    ~StoredFileLock();
    StoredFileLock(const StoredFileLock&) = delete;
    StoredFileLock& operator=(const StoredFileLock&) = delete;

    bool IsHeld() const { return fd >= 0; }
    // Which step failed and why, when the lock is not held.
    const std::string& error() const { return why; }

private:
    int fd = -1;
    std::string why;
};
