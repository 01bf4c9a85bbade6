/*
 * Expands 16-bit texels into tightly packed bytes in a new vector; the caller must supply at least
 * count texels.
 */
#include "plugins/opengl/texel_conversion.h"

std::vector<uint8_t> ConvertToRgb(const uint16_t* texels, size_t count)
{
    std::vector<uint8_t> out(count * 3);
    for (size_t i = 0; i < count; ++i) {
        out[3 * i] = TexelRed(texels[i]);
        out[3 * i + 1] = TexelGreen(texels[i]);
        out[3 * i + 2] = TexelBlue(texels[i]);
    }
    return out;
}

std::vector<uint8_t> ConvertToRgba(const uint16_t* texels, size_t count)
{
    std::vector<uint8_t> out(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t r = TexelRed(texels[i]);
        const uint8_t g = TexelGreen(texels[i]);
        const uint8_t b = TexelBlue(texels[i]);
        out[4 * i] = r;
        out[4 * i + 1] = g;
        out[4 * i + 2] = b;
        // Texel 0x0001 has blue 8 and so alpha 8, while 0x8000 is black with its top bit set and
        // still gets alpha 0.
        out[4 * i + 3] = static_cast<uint8_t>(r | g | b);
    }
    return out;
}
