#include "app/saved/stored_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The permissions a file made with fopen would get: read and write for
// everyone, less the process's umask.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself lasting. A folder that cannot be flushed changes
// nothing about the outcome, so its failure is not reported.
void FlushFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

std::string Failure(const std::string& step, const std::string& path, int code)
{
    return step + " " + path + ": " + std::strerror(code);
}

}  // namespace

StoredFileRead ReadStoredFile(const std::string& path, std::string& text, std::string& error, size_t largest)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return StoredFileRead::Missing;
    if (ec) {
        error = ec.message();
        return StoredFileRead::Failed;
    }
    if (status.type() != fs::file_type::regular) {
        error = "it is not a plain file";
        return StoredFileRead::Failed;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > largest) {
        error = ec ? ec.message() : "it is larger than " + std::to_string(largest) + " bytes";
        return StoredFileRead::Failed;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return StoredFileRead::Failed;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        error = "reading failed";
        return StoredFileRead::Failed;
    }
    text = contents.str();
    return StoredFileRead::Read;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error)
{
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }

    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = Failure("cannot make a temporary file beside", path, errno);
        return false;
    }
    const auto abandon = [&](const char* step) {
        const int code = errno;
        close(fd);
        unlink(temporary.c_str());
        error = Failure(step, temporary, code);
        return false;
    };
    if (fchmod(fd, NewFileMode()) != 0)
        return abandon("cannot set the permissions of");
    if (!WriteAll(fd, contents))
        return abandon("cannot write");
    if (fsync(fd) != 0)
        return abandon("cannot flush");
    if (close(fd) != 0) {
        const int code = errno;
        unlink(temporary.c_str());
        error = Failure("cannot close", temporary, code);
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        unlink(temporary.c_str());
        error = Failure("cannot put the new file in place of", path, code);
        return false;
    }
    FlushFolder(folder);
    return true;
}

StoredFileLock::StoredFileLock(const std::string& path)
{
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (ec) {
        why = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
        return;
    }
    const std::string lockPath = path + ".lock";
    fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = Failure("cannot open the lock file", lockPath, errno);
        return;
    }
    int locked;
    do
        locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        why = Failure("cannot lock", lockPath, errno);
        close(fd);
        fd = -1;
    }
}

StoredFileLock::~StoredFileLock()
{
    if (fd >= 0)
        close(fd);  // closing the only descriptor releases the lock
}
