// Running the real executable from tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // -1: killed by a signal or by the hang guard
    bool timedOut = false;  // killed by the hang guard
    long peakResidentKiB = 0;  // the largest resident memory the program reached
    std::string output;  // stdout and stderr together
};

// Only a guard against a program that hangs, never a limit on how fast it
// runs: many times what the slowest run needs on two busy processors under
// the sanitizers. No verdict may rest on it but "it never ended".
constexpr int kHangGuardSeconds = 600;

struct RunOptions {
    std::vector<std::string> args;                            // after the program name
    std::vector<std::pair<std::string, std::string>> env;     // added or replaced
    std::vector<std::string> unsetEnv;
    // The hang guard: the program is killed after this many seconds.
    int timeoutSeconds = kHangGuardSeconds;
    // When set: SIGTERM (which SDL turns into the quit event that closing the
    // window sends) once this holds, asked every few milliseconds while the
    // program runs. For runs without --frames that end when something has
    // happened, such as enough recorded sound.
    std::function<bool()> terminateWhen;
    std::string workingDir;  // empty: the test's own
};

// Runs `program` (a path) with the options and waits for it.
ProcessResult RunProcess(const std::string& program, const RunOptions& options);

// The built vorna, with headless defaults: SDL_VIDEODRIVER=offscreen and
// SDL_AUDIODRIVER=dummy unless the options set them.
ProcessResult RunVorna(const RunOptions& options);

// The same for a copy of vorna elsewhere, such as an installed one.
ProcessResult RunVornaProgram(const std::string& program, const RunOptions& options);

// Paths inside the build tree.
std::string BuildPath(const std::string& relative);

// A fresh, empty folder for one test; removed by RemoveTree.
std::string MakeTempDir(const std::string& tag);
void RemoveTree(const std::string& path);

std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);
