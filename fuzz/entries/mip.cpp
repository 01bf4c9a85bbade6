// The .mip texture file, as the renderer plug-ins read it.
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"
#include "plugins/common/mip_file.h"

void fuzz_entry::mip(const uint8_t* data, size_t size)
{
    MipImage image;
    if (!ParseMip(data, size, image))
        return;
    FuzzRequire(image.levels >= 1 && image.width >= 1 && image.height >= 1, "a read texture has sides and levels");
    for (int level = 0; level < image.levels; ++level) {
        const size_t end = MipLevelOffset(image.width, image.height, level) +
                           static_cast<size_t>(MipLevelSide(image.width, level)) *
                               static_cast<size_t>(MipLevelSide(image.height, level));
        FuzzRequire(end <= image.texels.size(), "every level lies inside the texels read");
    }
    if (image.texels.size() != MipTexelCount(image.width, image.height, image.levels))
        return;  // a size field larger than the chain: read, but not written back the same
    const std::vector<uint8_t> encoded = EncodeMip(image);
    MipImage again;
    FuzzRequire(ParseMip(encoded.data(), encoded.size(), again) && again.levels == image.levels &&
                    again.width == image.width && again.height == image.height && again.texels == image.texels,
                "a texture written back reads the same");
}
