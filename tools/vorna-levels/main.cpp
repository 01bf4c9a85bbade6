// vorna-levels: checks a level file and tells for each level whether it can
// be played and how many cells the shortest walk over all its tags takes.
//
//   vorna-levels [FILE]      (default: ldata.txt)
//
// Exit code 0 when every level can be played, 1 when some cannot, 2 when
// the file cannot be read.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/level_file.h"
#include "tools/vorna-levels/level_report.h"

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")))) {
        std::printf("usage: vorna-levels [FILE]\n"
                    "Checks every level of a level file (default ldata.txt).\n"
                    "Exit code: 0 all levels playable, 1 some level is not, 2 the file cannot be read.\n");
        return argc > 2 ? 2 : 0;
    }
    const char* path = argc == 2 ? argv[1] : "ldata.txt";
    LevelSet set;
    std::string problem;
    if (!set.LoadLevels(path, &problem)) {
        std::fprintf(stderr, "vorna-levels: %s\n", problem.c_str());
        return 2;
    }
    if (!problem.empty())
        std::printf("warning: %s\n", problem.c_str());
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
