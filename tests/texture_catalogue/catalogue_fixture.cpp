/*
 * Writes one small single-colour .mip file per texture slot into a folder, so tests have a full
 * catalogue without the real pictures. The position in CatalogueFileNames is the slot number, and
 * both the size and the colour of a file follow from it. WriteCatalogueFixture joins these into an
 * image per slot, skipping the slots to leave out, and stops at the first failed write.
 */
#include "tests/texture_catalogue/catalogue_fixture.h"

#include <algorithm>
#include <filesystem>

#include "plugins/common/mip_file.h"

const std::vector<std::string>& CatalogueFileNames()
{
    static const std::vector<std::string> names = {
        "textures\\font.mip",    "textures\\water.mip",   "textures\\floor.mip",   "textures\\flat.mip",
        "textures\\bullet.mip",  "textures\\bullet2.mip", "textures\\bullet3.mip", "textures\\bullet4.mip",
        "textures\\bullet5.mip", "textures\\checker.mip", "textures\\ball1.mip",   "textures\\ball2.mip",
        "textures\\ball3.mip",   "textures\\ball4.mip",   "textures\\wall.mip",    "textures\\sky1.mip",
        "textures\\sky2.mip",    "textures\\sky3.mip",    "textures\\sky4.mip",    "textures\\sky5.mip",
        "textures\\skyb1.mip",   "textures\\skyb2.mip",   "textures\\skyb3.mip",   "textures\\skyb4.mip",
        "textures\\skyb5.mip",   "textures\\desert.mip",  "textures\\skyc1.mip",   "textures\\skyc2.mip",
        "textures\\skyc3.mip",   "textures\\skyc4.mip",   "textures\\skyc5.mip",   "textures\\lunar.mip",
        "textures\\skyd1.mip",   "textures\\skyd2.mip",   "textures\\skyd3.mip",   "textures\\skyd4.mip",
        "textures\\skyd5.mip",   "textures\\grass.mip",
    };
    return names;
}

FixtureColor FixtureColorFor(int texture)
{
    // Values run from 40 to 239 before the low three bits are cleared. Slot 1 gives 77, 111 and
    // 153, so (72, 104, 152).
    return {(40 + texture * 37 % 200) & ~7, (40 + texture * 71 % 200) & ~7, (40 + texture * 113 % 200) & ~7};
}

namespace {

bool IsSkySide(const std::string& name)
{
    // sky1..4, skyb1..4, skyc1..4, skyd1..4: twice as wide as tall.
    const size_t at = name.find("sky");
    if (at == std::string::npos)
        return false;
    // The character before ".mip". Names ending in 5 are not sides and stay square.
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
        // Skipping does not delete: a file left from an earlier call stays in the folder.
        if (std::find(leaveOut.begin(), leaveOut.end(), i) != leaveOut.end())
            continue;
        MipImage image;
        image.levels = 1;
        // Slot 0 is 256 x 128, sky sides are 32 x 16 and the rest 16 x 16, so tests can tell them
        // apart by size.
        image.width = i == 0 || IsSkySide(names[i]) ? (i == 0 ? 256 : 32) : 16;
        image.height = i == 0 ? 128 : 16;
        const FixtureColor c = FixtureColorFor(i);
        // With one level the image needs exactly width times height texels.
        image.texels.assign(static_cast<size_t>(image.width) * image.height, PackArgb1555(1, c.r, c.g, c.b));
        const std::string path = dir + "/" + names[i];
        if (!WriteMipFile(path.c_str(), image))
            return false;
    }
    return true;
}
