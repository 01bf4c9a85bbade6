// vorna-levels: checks a level file and tells for each level whether it can
// be played and how many cells the shortest walk over all its tags takes.
//
//   vorna-levels [FILE]            check every level (default: ldata.txt)
//   vorna-levels --route N [FILE]  the moves of a shortest tour of level N
//   vorna-levels --script [FILE]   a key script for `vorna --script` that
//                                  starts a game from the menu and plays the
//                                  first level's shortest tour, at a fixed
//                                  step of 0.02 seconds
//
// Exit code 0 when every level can be played (or the route was found), 1
// when some level cannot be played, 2 when the file cannot be read or the
// command line is wrong.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/level_file.h"
#include "tools/vorna-levels/level_report.h"

namespace {

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: vorna-levels [FILE]\n"
                 "       vorna-levels --route N [FILE]\n"
                 "       vorna-levels --script [FILE]\n"
                 "Checks every level of a level file (default ldata.txt), prints the shortest\n"
                 "tour of level N as moves (L R U D), or a key script that plays level 1.\n"
                 "Exit code: 0 all levels playable, 1 some level is not, 2 the file cannot be read.\n");
}

int CheckAll(const LevelSet& set, const char* path)
{
    std::printf("%s: %d level%s\n", path, set.levelCount, set.levelCount == 1 ? "" : "s");
    int unplayable = 0;
    for (int level = 0; level < set.levelCount; ++level) {
        const LevelReport report = AnalyseLevel(set, level);
        std::printf("%2d \"%s\": %d tag%s, %d blue tag%s, %d pen%s, %d s: ", level + 1, report.name.c_str(),
                    report.tags, report.tags == 1 ? "" : "s", report.blueTags, report.blueTags == 1 ? "" : "s",
                    report.pens, report.pens == 1 ? "" : "s", set.timeLimits[level]);
        if (report.playable) {
            std::printf("ok, shortest tour %s%d cells\n", report.tourExact ? "" : "at most ", report.tourCells);
        } else {
            std::printf("cannot be played: %s\n", report.problem.c_str());
            ++unplayable;
        }
    }
    if (set.levelCount == 0) {
        std::printf("no levels\n");
        return 1;
    }
    return unplayable ? 1 : 0;
}

const char* KeyName(char move)
{
    switch (move) {
    case 'L': return "Left";
    case 'R': return "Right";
    case 'U': return "Up";
    default: return "Down";
    }
}

// Frames at 0.02 s: Enter on "Start Game", a key on the title, the camera's
// three-second approach, then one tap per cell, 12 frames apart (a cell
// takes 10).
void PrintScript(const std::string& moves)
{
    std::printf("# Plays the first level's shortest tour (%zu cells) at --fixed-step 0.02.\n", moves.size());
    std::printf("5 Enter down\n6 Enter up\n20 Space down\n21 Space up\n");
    int frame = 180;
    for (const char move : moves) {
        std::printf("%d %s down\n%d %s up\n", frame, KeyName(move), frame + 1, KeyName(move));
        frame += 12;
    }
    std::printf("# last cell reached at about frame %d\n", frame);
}

}  // namespace

int main(int argc, char** argv)
{
    int routeLevel = 0;
    bool script = false;
    const char* path = "ldata.txt";
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            PrintUsage(stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--route") && i + 1 < argc) {
            routeLevel = std::atoi(argv[++i]);
            if (routeLevel < 1) {
                std::fprintf(stderr, "vorna-levels: bad level number %s\n", argv[i]);
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--script")) {
            script = true;
        } else if (argv[i][0] == '-' || ++files > 1) {
            PrintUsage(stderr);
            return 2;
        } else {
            path = argv[i];
        }
    }
    LevelSet set;
    std::string problem;
    if (!set.LoadLevels(path, &problem)) {
        std::fprintf(stderr, "vorna-levels: %s\n", problem.c_str());
        return 2;
    }
    if (!problem.empty())
        std::printf("warning: %s\n", problem.c_str());
    if (routeLevel == 0 && !script)
        return CheckAll(set, path);

    const int level = script ? 0 : routeLevel - 1;
    if (level >= set.levelCount) {
        std::fprintf(stderr, "vorna-levels: there is no level %d\n", level + 1);
        return 2;
    }
    const std::string moves = ShortestRoute(set, level);
    if (moves.empty()) {
        std::fprintf(stderr, "vorna-levels: level %d has no route: %s\n", level + 1,
                     AnalyseLevel(set, level).problem.c_str());
        return 1;
    }
    if (script)
        PrintScript(moves);
    else
        std::printf("%s\n", moves.c_str());
    return 0;
}
