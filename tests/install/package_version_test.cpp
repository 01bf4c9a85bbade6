// The Debian package carries the version the build gives the program.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_vorna.h"

TEST(PackageVersion, DebianChangelogNamesTheProgramsVersion)
{
    const std::string changelog = ReadTextFile(std::string(VORNA_SOURCE_DIR) + "/debian/changelog");
    const std::string firstLine = changelog.substr(0, changelog.find('\n'));
    EXPECT_EQ(firstLine.rfind(std::string("vorna (") + VORNA_VERSION + ") ", 0), 0u) << firstLine;
}
