#include "app/texture_catalogue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "plugins/common/data_path.h"
#include "plugins/common/mip_file.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/renderer_functions.h"

namespace {

// Hands the plug-in a writable copy: it may lower-case the path in place.
bool LoadOne(int texture)
{
    char path[64];
    std::strncpy(path, kCatalogueTexturePaths[texture], sizeof path - 1);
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
    const std::string path = NativeDataPath(kCatalogueTexturePaths[firstFailed]);
    std::fprintf(stderr, "vorna: cannot load texture %s: %s", path.c_str(), TextureFailure(path).c_str());
    if (failed > 1)
        std::fprintf(stderr, " (and %d more)", failed - 1);
    std::fputc('\n', stderr);
}

}  // namespace

bool LoadTextureCatalogue()
{
    if (!gfx.GFXInitTexture(kCatalogueTextureCount, kCatalogueStyleCount)) {
        std::fprintf(stderr, "vorna: cannot make the renderer's tables of %d textures and %d styles: out of memory\n",
                     kCatalogueTextureCount, kCatalogueStyleCount);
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
