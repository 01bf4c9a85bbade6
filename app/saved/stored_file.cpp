#include "app/saved/stored_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/page.h"

namespace fs = std::filesystem;

namespace {

// The permissions a file made with fopen would get: read and write for
// everyone, less the process's umask.
mode_t NewFileMode()
{
#if defined(__EMSCRIPTEN__)
    // The browser's C library starts with a umask of 0777; its file system
    // has no other users.
    return 0666;
#else
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
#endif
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

// The file a symbolic link at `path` leads to, through links of links (up to
// a limit, past which the loop is the writer's to report); `path` itself when
// it is no link.
std::string LinkTarget(const std::string& path)
{
    constexpr int kMostLinks = 40;
    fs::path file(path);
    std::error_code ec;
    for (int i = 0; i < kMostLinks && fs::is_symlink(file, ec); ++i) {
        const fs::path next = fs::read_symlink(file, ec);
        if (ec)
            break;
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return file.string();
}

// Temporary files beside `path` are named after it, the writer's process
// and a unique tail: "<path>.tmp-<pid>-XXXXXX".
std::string TemporaryPrefix(const std::string& path)
{
    return path + ".tmp-";
}

// The temporary files beside `path` of writers that were killed before they
// could remove them: those whose process is gone. A live process's file, or
// one named otherwise, is left alone.
void RemoveDeadWritersFiles(const std::string& path)
{
    const fs::path target(path);
    const std::string prefix = TemporaryPrefix(target.filename().string());
    std::error_code ec;
    for (fs::directory_iterator it(target.has_parent_path() ? target.parent_path() : fs::path("."), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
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

bool WriteFileAtomically(const std::string& given, std::string_view contents, std::string& error,
                         size_t largest)
{
    if (contents.size() > largest) {
        error = "the new text of " + given + " would be " + std::to_string(contents.size()) +
                " bytes, more than the " + std::to_string(largest) + " that are read back";
        return false;
    }
    const std::string path = LinkTarget(given);
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    RemoveDeadWritersFiles(path);

    std::string temporary = TemporaryPrefix(path) + std::to_string(getpid()) + "-XXXXXX";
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
    KeepUserFilesInPage();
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
