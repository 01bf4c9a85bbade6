/*
 * Builds small valid inputs and lists the offset and width of the header fields that damage should
 * aim at, so that mutated files reach the readers' size arithmetic. The offsets for .mip and WAV
 * are fixed, while those for XM partly depend on the module passed in. The .mip offsets must stay
 * in step with the layout that MipHeader writes.
 */
#include "tests/robustness/robustness_fixtures.h"

#include "plugins/common/mip_file.h"
#include "tests/support/run_vorna.h"

namespace {

Bytes Encoded(int width, int height, int levels)
{
    MipImage image;
    image.width = width;
    image.height = height;
    image.levels = levels;
    const size_t count = MipTexelCount(width, height, levels);
    // The top bit is set in every texel and the rest is scattered by the multiplier: texel 0 is
    // 0x8000 and texel 1 is 0xCF1B.
    for (size_t i = 0; i < count; ++i)
        image.texels.push_back(static_cast<uint16_t>(0x8000 | (i * 2654435761u >> 17)));
    return EncodeMip(image);
}

// Bytes past the end count as zero, so a short module gives a small number instead of a read out
// of bounds.
uint32_t ReadLittleEndian(const Bytes& bytes, size_t offset, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width && offset + static_cast<size_t>(i) < bytes.size(); ++i)
        value |= static_cast<uint32_t>(bytes[offset + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

}  // namespace

std::vector<Bytes> SeedMipFiles()
{
    std::vector<Bytes> seeds = {Encoded(1, 1, 1), Encoded(8, 8, 4), Encoded(16, 8, 1), Encoded(4, 32, 3)};
    // Without the font the four built seeds still serve.
    const Bytes font = ReadBytes(DataFile("textures/font.mip"));
    if (!font.empty())
        seeds.push_back(font);
    return seeds;
}

std::vector<SizeField> MipSizeFields()
{
    // The size at offset 12 is listed whole and as two halves, so damage can hit either half
    // alone.
    return {{4, 2}, {6, 2}, {8, 2}, {12, 4}, {12, 2}, {14, 2}};
}

Bytes MipHeader(int levels, int width, int height, uint32_t sizeField)
{
    Bytes b = {'M', 'I', 'P', 0};
    // These land at offsets 4, 6, 8 and 10, keeping only the low 16 bits of each value. The size
    // then starts at 12, which makes the header 16 bytes.
    for (int v : {levels, width, height, 0}) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(sizeField >> (8 * i)));
    return b;
}

std::string DataFile(const std::string& relative)
{
    return BuildPath("data/" + relative);
}

std::vector<SizeField> WavSizeFields()
{
    return {{4, 4}, {16, 4}, {20, 2}, {22, 2}, {24, 4}, {28, 4}, {32, 2}, {34, 2}, {40, 4}};
}

std::vector<SizeField> XmSizeFields(const Bytes& module)
{
    // Offsets of the XM header: 60 header size (4), 64 song length (2),
    // 66 restart (2), 68 channels (2), 70 patterns (2), 72 instruments (2).
    std::vector<SizeField> fields = {{60, 4}, {64, 2}, {66, 2}, {68, 2}, {70, 2}, {72, 2}, {74, 2}, {76, 2}};
    // The header size counts from offset 60, so the usual 276 puts the first pattern at 336.
    const size_t pattern = 60 + ReadLittleEndian(module, 60, 4);
    if (pattern + 9 <= module.size()) {
        fields.push_back({pattern, 4});      // pattern header length
        fields.push_back({pattern + 5, 2});  // rows
        fields.push_back({pattern + 7, 2});  // packed data size
    }
    return fields;
}
