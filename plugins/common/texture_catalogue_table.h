// The game's fixed catalogue of textures: 38 texture files in numbered
// slots and 40 numbered texture styles, each a slot with a drawing kind.
// Every part of the game names its textures by the style ids below; the
// loader (app/texture_catalogue.*) hands the table to the plug-in at start,
// the OpenGL plug-in knows the sky side textures by these numbers, and the
// texture generator and the tests read the file names from here.
#pragma once

#include "plugins/common/gfx_api.h"

constexpr int kCatalogueTextureCount = 38;
constexpr int kCatalogueStyleCount = 40;

// The file of each texture slot, a game path, passed as written.
inline constexpr const char* kCatalogueTexturePaths[kCatalogueTextureCount] = {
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

// The texture slots that styles of another number show.
constexpr int kTextureWater = 1;
constexpr int kTextureFlat = 3;

// The styles, named by what draws with them.
constexpr int kStyleFont = 0;              // the bitmap font
constexpr int kStyleWater = 1;             // the water bed and the RAGE rings
constexpr int kStyleBoardTop = 2;          // the board's floor
constexpr int kStyleFlat = 3;              // the board's rim, the poles, a burst ball's inner faces
constexpr int kStyleTagDisc = 4;           // each marker disc: the one shown until taken,
constexpr int kStyleTakenTagDisc = 5;      // then the taken one
constexpr int kStyleBlueTagDisc = 6;
constexpr int kStyleTakenBlueTagDisc = 7;
constexpr int kStylePenDisc = 8;           // never taken
constexpr int kStyleFlag = 9;              // the checkered flags
constexpr int kStylePlayerBall = 10;
constexpr int kStyleFirstEnemyBall = 11;   // the enemy balls take 11, 12 and 13 in turn
constexpr int kStyleLastEnemyBall = 13;
constexpr int kStyleWall = 14;             // the wall blocks
constexpr int kStyleWaterSurface = 20;     // the water texture, translucent
constexpr int kStyleTranslucentFlat = 21;  // the panels behind screens, the balls' shadows
// The ground types 1 to 3 (ground type 0 is water).
constexpr int kStyleDesert = 27;
constexpr int kStyleLunar = 33;
constexpr int kStyleGrass = 39;

// The four sky sets: each five styles in a row, the four walls (y = 255,
// x = 255, y = 1, x = 1) and then the ceiling; the walls' textures are
// sky sides, twice as wide as tall.
constexpr int kSkySetCount = 4;
constexpr int kSkySideCount = 4;
inline constexpr int kSkySetFirstStyles[kSkySetCount] = {15, 22, 28, 34};

// Styles 0 to 19 show the texture of their own number; 20 and 21 are the
// translucent water and flat; 22 to 39 show texture style - 2.
struct CatalogueStyle {
    int texture;
    int kind;
};
constexpr CatalogueStyle CatalogueStyleFor(int style)
{
    if (style == kStyleWaterSurface)
        return {kTextureWater, kGfxTexturedTranslucent};
    if (style == kStyleTranslucentFlat)
        return {kTextureFlat, kGfxTexturedTranslucent};
    if (style > kStyleTranslucentFlat && style < kCatalogueStyleCount)
        return {style - 2, kGfxTexturedOpaque};
    return {style, kGfxTexturedOpaque};
}

// True for the wall styles of every sky set.
constexpr bool IsSkySideStyle(int style)
{
    for (const int first : kSkySetFirstStyles)
        if (style >= first && style < first + kSkySideCount)
            return true;
    return false;
}

// True for the textures the sky wall styles show.
constexpr bool IsSkySideTexture(int texture)
{
    for (const int first : kSkySetFirstStyles)
        if (texture >= CatalogueStyleFor(first).texture && texture < CatalogueStyleFor(first).texture + kSkySideCount)
            return true;
    return false;
}
