// Running the real executable from tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // -1: killed by a signal or timed out
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

struct RunOptions {
    std::vector<std::string> args;                            // after the program name
    std::vector<std::pair<std::string, std::string>> env;     // added or replaced
    std::vector<std::string> unsetEnv;
    int timeoutSeconds = 120;
    // When above 0: SIGTERM after this many seconds, which SDL turns into the
    // quit event that closing the window sends. For runs without --frames.
    double terminateAfterSeconds = 0.0;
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
