/*
 * Writes one solid-colour, single-level texture for each catalogue slot. The slot number picks the
 * name, the size and the colour, so a test can work out from FixtureColorFor what a slot should
 * show.
 */
#include "tests/texture_catalogue/catalogue_fixture.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "plugins/common/mip_file.h"
#include "plugins/common/texture_catalogue_table.h"

const std::vector<std::string>& CatalogueFileNames()
{
    static const std::vector<std::string> names(std::begin(kCatalogueTexturePaths), std::end(kCatalogueTexturePaths));
    return names;
}

FixtureColor FixtureColorFor(int texture)
{
    // Channels run from 40 to 232 after the low three bits are cleared. Slot 1 gives 77, 111 and
    // 153, which become 72, 104 and 152.
    return {(40 + texture * 37 % 200) & ~7, (40 + texture * 71 % 200) & ~7, (40 + texture * 113 % 200) & ~7};
}

namespace {

bool IsSkySide(const std::string& name)
{
    // sky1..4, skyb1..4, skyc1..4, skyd1..4: twice as wide as tall.
    const size_t at = name.find("sky");
    if (at == std::string::npos)
        return false;
    // The character before a four-character extension: the 1 in sky1.mip.
    const char digit = name[name.size() - 5];
    return digit >= '1' && digit <= '4';
}

}  // namespace

bool WriteCatalogueFixture(const std::string& dir, const std::vector<int>& leaveOut)
{
    std::error_code ec;
    std::filesystem::create_directories(dir + "/textures", ec);
    const std::vector<std::string>& names = CatalogueFileNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // Skipping keeps the numbering, so the remaining slots hold their usual colours.
        if (std::find(leaveOut.begin(), leaveOut.end(), i) != leaveOut.end())
            continue;
        MipImage image;
        image.levels = 1;
        // Slot 0 is 256 x 128, sky sides 32 x 16, the others 16 x 16.
        image.width = i == 0 || IsSkySide(names[i]) ? (i == 0 ? 256 : 32) : 16;
        image.height = i == 0 ? 128 : 16;
        const FixtureColor c = FixtureColorFor(i);
        image.texels.assign(static_cast<size_t>(image.width) * image.height, PackArgb1555(1, c.r, c.g, c.b));
        const std::string path = dir + "/" + names[i];
        if (!WriteMipFile(path.c_str(), image))
            return false;
    }
    return true;
}
