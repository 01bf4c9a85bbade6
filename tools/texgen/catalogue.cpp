/*
 * Pairs each texture name with the code that paints it. One list holds the bare names cut from the
 * path table, in that table's order; the other holds closures that paint a single texture when
 * called, not when the list is built. Both lists are made on the first call and then shared by
 * reference. Their orders differ, so entries must be matched by name, not by index.
 */
#include "tools/texgen/catalogue.h"

#include "plugins/common/texture_catalogue_table.h"
#include "tools/texgen/textures.h"

namespace {

// Repeating textures carry every mip level; the font and the skies are read
// at their top level only.
constexpr MipOptions kChained{true, true};
constexpr MipOptions kTopOnly{false, true};
// Used by the font alone; differs from kTopOnly only in the second flag.
constexpr MipOptions kCrisp{false, false};

// The closure keeps the bare pointer, so the name must outlive the job, as a string literal does.
TextureJob One(const char* name, Image (*paint)())
{
    return {[name, paint] { return std::vector<PaintedTexture>{{name, paint(), kChained}}; }};
}

TextureJob Disc(const char* name, DiscLook look)
{
    return {[name, look] { return std::vector<PaintedTexture>{{name, MakeDisc(look), kChained}}; }};
}

TextureJob Ball(const char* name, BallLook look)
{
    return {[name, look] { return std::vector<PaintedTexture>{{name, MakeBall(look), kChained}}; }};
}

// Sets and indices count from 0 but file names from 1: ("skyb", 1, 4) is stored as "skyb5".
TextureJob Sky(const char* prefix, int set, int index)
{
    return {[prefix, set, index] {
        return std::vector<PaintedTexture>{{prefix + std::to_string(index + 1), MakeSkyTexture(set, index), kTopOnly}};
    }};
}

}  // namespace

// The catalogue's paths without their folder and ending: "textures\font.mip"
// gives "font".
const std::vector<std::string>& CatalogueNames()
{
    static const std::vector<std::string> names = [] {
        const std::string folder = "textures\\";
        const std::string ending = ".mip";
        std::vector<std::string> stems;
        // Relies on every path having both folder and ending: "textures\font.mip" has 17
        // characters, and 17 - 9 - 4 leaves the 4 of "font".
        for (const std::string path : kCatalogueTexturePaths)
            stems.push_back(path.substr(folder.size(), path.size() - folder.size() - ending.size()));
        return stems;
    }();
    return names;
}

// Each closure holds only its own copied arguments, so reordering the list changes timing, not
// which name goes with which painter.
const std::vector<TextureJob>& TextureJobs()
{
    // The slowest first, so that parallel workers finish together.
    static const std::vector<TextureJob> jobs = {
        Sky("skyb", 1, 4), Sky("skyb", 1, 0), Sky("skyb", 1, 1), Sky("skyb", 1, 2), Sky("skyb", 1, 3),
        Sky("sky", 0, 4),  Sky("skyc", 2, 4), Sky("skyd", 3, 4),
        Sky("sky", 0, 0),  Sky("sky", 0, 1),  Sky("sky", 0, 2),  Sky("sky", 0, 3),
        Sky("skyc", 2, 0), Sky("skyc", 2, 1), Sky("skyc", 2, 2), Sky("skyc", 2, 3),
        Sky("skyd", 3, 0), Sky("skyd", 3, 1), Sky("skyd", 3, 2), Sky("skyd", 3, 3),
        One("lunar", MakeLunar),
        One("desert", MakeDesert),
        One("grass", MakeGrass),
        One("water", MakeWater),
        One("floor", MakeFloor),
        Ball("ball1", BallLook::Player),
        Ball("ball2", BallLook::Fire),
        Ball("ball3", BallLook::Toxic),
        Ball("ball4", BallLook::Ghost),
        Disc("bullet", DiscLook::Tag),
        Disc("bullet2", DiscLook::TakenTag),
        Disc("bullet3", DiscLook::BlueTag),
        Disc("bullet4", DiscLook::TakenBlueTag),
        Disc("bullet5", DiscLook::Pen),
        One("wall", MakeWall),
        One("flat", MakeFlat),
        One("checker", MakeChecker),
        {[] { return std::vector<PaintedTexture>{{"font", MakeFontTexture(), kCrisp}}; }},
    };
    return jobs;
}
