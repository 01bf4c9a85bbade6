/*
 * Starts a program as a child process, gathers its output in a temporary file and reports how it
 * ended. RunVorna and RunVornaProgram add headless defaults and a throwaway home to a copy of the
 * options, then hand over to RunProcess. That forks, prepares the child, and polls for its end,
 * the caller's stop condition and the hang guard. The folder and file helpers at the end serve
 * both this code and the tests.
 */
#include "tests/support/run_vorna.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

void ApplyEnvironment(const RunOptions& options)
{
    // Removal comes first, so a name in both lists ends up set; among repeated names in env the
    // last one wins.
    for (const std::string& name : options.unsetEnv)
        unsetenv(name.c_str());
    for (const auto& [name, value] : options.env)
        setenv(name.c_str(), value.c_str(), 1);
}

bool HasEnv(const RunOptions& options, const std::string& name)
{
    for (const auto& entry : options.env)
        if (entry.first == name)
            return true;
    return false;
}

}  // namespace

std::string BuildPath(const std::string& relative)
{
    return std::string(VORNA_BUILD_DIR) + "/" + relative;
}

ProcessResult RunProcess(const std::string& program, const RunOptions& options)
{
    ProcessResult result;
    char outputPath[] = "/tmp/vorna-test-output-XXXXXX";
    // A file rather than a pipe: the output is read after the program has ended, and a full pipe
    // would block the child before that.
    const int outFd = mkstemp(outputPath);
    if (outFd < 0)
        return result;

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(outFd, 2);
        const int nullFd = open("/dev/null", O_RDONLY);
        if (nullFd >= 0)
            dup2(nullFd, 0);
        // A process group of its own lets the hang guard kill the child's own children too,
        // without touching the test.
        setpgid(0, 0);
        // The folder changes before execv, so a relative program path is looked up from
        // workingDir. Exit code 126 means this step failed, 127 that the program could not be
        // started.
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0)
            _exit(126);
        ApplyEnvironment(options);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : options.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    // Waiting is polling: whether the program has ended, whether the
    // condition to end it holds, and the hang guard.
    constexpr auto kPollInterval = std::chrono::milliseconds(5);
    int status = 0;
    rusage usage{};
    const auto hangGuard = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    bool terminated = false;
    for (;;) {
        // With WNOHANG, 0 means the program is still running; its own pid means it has ended and
        // status and usage are filled in.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (options.terminateWhen && !terminated && options.terminateWhen()) {
            kill(pid, SIGTERM);
            // The signal is sent once; a program that ignores it runs on until the hang guard.
            terminated = true;
        }
        if (std::chrono::steady_clock::now() > hangGuard) {
            // The negative pid addresses the whole group. The blocking wait4 after it reaps the
            // child and still collects its usage.
            kill(-pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    result.peakResidentKiB = usage.ru_maxrss;
    // After a signal exitCode keeps its -1.
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    close(outFd);
    result.output = ReadTextFile(outputPath);
    unlink(outputPath);
    return result;
}

ProcessResult RunVorna(const RunOptions& options)
{
    return RunVornaProgram(BuildPath("vorna"), options);
}

ProcessResult RunVornaProgram(const std::string& program, const RunOptions& options)
{
    RunOptions o = options;
    if (!HasEnv(o, "SDL_VIDEODRIVER"))
        o.env.emplace_back("SDL_VIDEODRIVER", "offscreen");
    if (!HasEnv(o, "SDL_AUDIODRIVER"))
        o.env.emplace_back("SDL_AUDIODRIVER", "dummy");
    // Appended last, so it overrides a value the test passed.
    o.env.emplace_back("VORNA_NO_MESSAGE_BOX", "1");
    // A home of its own for every run, so nothing the game saves leaks into
    // another test, nor into the user's own files. A test that needs files
    // kept between runs passes HOME (and the XDG folders) itself.
    std::string home;
    if (!HasEnv(o, "HOME")) {
        home = MakeTempDir("home");
        o.env.emplace_back("HOME", home);
        // These folders would take precedence over HOME, so inherited ones are removed unless the
        // test set them.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            if (!HasEnv(o, name))
                o.unsetEnv.emplace_back(name);
    }
    ProcessResult result = RunProcess(program, o);
    // An empty home, when the test brought its own, makes this do nothing.
    RemoveTree(home);
    return result;
}

std::string MakeTempDir(const std::string& tag)
{
    std::string pattern = (fs::temp_directory_path() / ("vorna-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer; failure gives an empty
    // string.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& path)
{
    std::error_code ec;
    if (!path.empty())
        fs::remove_all(path, ec);
}

std::string ReadTextFile(const std::string& path)
{
    // A missing file reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}
