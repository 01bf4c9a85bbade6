#include "app/texture_catalogue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "plugins/common/data_path.h"
#include "plugins/common/mip_file.h"
#include "scene/renderer_functions.h"

namespace {

constexpr int kOpaque = 5;
constexpr int kTranslucent = 6;

const char* const kTexturePaths[kCatalogueTextureCount] = {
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

// Hands the plug-in a writable copy: it may lower-case the path in place.
bool LoadOne(int texture)
{
    char path[64];
    std::strncpy(path, kTexturePaths[texture], sizeof path - 1);
    path[sizeof path - 1] = '\0';
    return gfx.GFXLoadTexture(texture, path);
}

// Why a texture the plug-in refused failed: what the .mip reader both
// plug-ins share says of the file, or else that the renderer could not take
// it.
std::string TextureFailure(const std::string& path)
{
    MipImage image;
    std::string why;
    if (!ReadMipFile(path.c_str(), image, &why))
        return why;
    return "the renderer cannot use it";
}

// One line on stderr naming the first texture that failed, and how many
// others did.
void ReportFailedTextures(int firstFailed, int failed)
{
    const std::string path = NativeDataPath(kTexturePaths[firstFailed]);
    std::fprintf(stderr, "vorna: cannot load texture %s: %s", path.c_str(), TextureFailure(path).c_str());
    if (failed > 1)
        std::fprintf(stderr, " (and %d more)", failed - 1);
    std::fputc('\n', stderr);
}

}  // namespace

const char* CatalogueTexturePath(int texture)
{
    return texture >= 0 && texture < kCatalogueTextureCount ? kTexturePaths[texture] : nullptr;
}

// Styles 0..19 use the texture of their own number; 20 and 21 are the
// translucent water and flat panel; 22..39 use texture style - 2.
CatalogueStyle CatalogueStyleFor(int style)
{
    if (style == 20)
        return {1, kTranslucent};
    if (style == 21)
        return {3, kTranslucent};
    if (style >= 22 && style < kCatalogueStyleCount)
        return {style - 2, kOpaque};
    return {style, kOpaque};
}

bool LoadTextureCatalogue()
{
    if (!gfx.GFXInitTexture(kCatalogueTextureCount, kCatalogueStyleCount)) {
        gfx.GFXShutdown();
        return false;
    }
    int loaded = 0;
    int firstFailed = -1;
    for (int texture = 0; texture < kCatalogueTextureCount; ++texture) {
        if (LoadOne(texture))
            ++loaded;
        else if (firstFailed < 0)
            firstFailed = texture;
    }
    for (int style = 0; style < kCatalogueStyleCount; ++style) {
        const CatalogueStyle s = CatalogueStyleFor(style);
        gfx.GFXSetTexStyle(style, s.texture, s.kind);
    }
    if (loaded != kCatalogueTextureCount) {
        ReportFailedTextures(firstFailed, kCatalogueTextureCount - loaded);
        gfx.GFXShutdown();
        return false;
    }
    return true;
}
