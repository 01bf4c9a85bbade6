// The soak's command line.
#pragma once

#include <string>

#include "app/startup_settings.h"

struct SoakOptions {
    int rendererIndex = kGlideRenderer;
    long frames = 1000000;
    long every = 100000;     // a report line after every this many frames
    unsigned seed = 1;
    double stepSeconds = 0.02;
    std::string dataDir;     // empty: the build's data
    bool help = false;
};

// False with `error` for a bad command line.
bool ParseSoakOptions(int argc, char** argv, SoakOptions& options, std::string& error);

const char* SoakUsage();
