/*
 * Lays decoded textures out on one picture so they can be compared by eye. MakeContactSheet sizes
 * the sheet, fills the grid from the top down, then uses the band below it for the enlarged font,
 * the banner, the icon and the balls. Since y grows upwards, a label lies under its picture at a
 * smaller y. Blit overwrites rather than blends, so transparency has to be resolved against a
 * colour first: Decoded does that for textures, and a separate loop does it for the icon.
 */
#include "tools/texgen/contact_sheet.h"

#include <cmath>

#include "tools/texgen/mip_build.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/stroke_font.h"

namespace {

// A grid cell is 128 + 14 = 142 pixels wide and 128 + 22 + 14 = 164 high; the gap also serves as
// the sheet's margin.
constexpr int kTile = 128;
constexpr int kGap = 14;
constexpr int kLabel = 22;
constexpr int kColumns = 8;
const Rgb kBackground = Hex(0x202229);
const Rgb kLabelColour = Hex(0xE4E6EC);
const Rgb kSeeThrough = Hex(0x4A5568);  // shown where the font is transparent

// The top level of a texture as it will look, see-through texels shown on a
// backdrop colour.
Image Decoded(const MipImage& mip)
{
    Image image = DecodeMipLevel(mip, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.AlphaAt(x, y) < 0.5f) {
                image.At(x, y) = kSeeThrough;
                image.AlphaAt(x, y) = 1.0f;
            }
    return image;
}

// Nearest-texel enlargement, for the font.
Image Enlarged(const Image& image, int factor)
{
    // Only colour is copied and the new image starts opaque, so callers resolve transparency
    // beforehand.
    Image out(image.width() * factor, image.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.At(x, y) = image.At(x / factor, y / factor);
    return out;
}

// A ball texture on a lit sphere the way the game wraps it: u = 510 once
// around (the texture twice), v = 0..255 from pole to pole.
Image BallOnSphere(const MipImage& mip, int size)
{
    const Image texture = DecodeMipLevel(mip, 0);
    Image out(size, size, kBackground);
    // One pixel less than half the size leaves a thin border of background: 47 for a ball of 96
    // pixels.
    const float radius = 0.5f * static_cast<float>(size) - 1.0f;
    const float c = 0.5f * static_cast<float>(size);
    // The ball's pole leans towards the viewer; the light comes from the upper left.
    const float pole[3] = {0.0f, 0.8f, 0.6f};
    // pole, east and north are perpendicular unit vectors, so the dot products below give the
    // point in the ball's own frame. Tilting the pole means changing north with it.
    const float east[3] = {1.0f, 0.0f, 0.0f};
    const float north[3] = {0.0f, -0.6f, 0.8f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float nx = (static_cast<float>(x) + 0.5f - c) / radius;
            const float ny = (static_cast<float>(y) + 0.5f - c) / radius;
            const float r2 = nx * nx + ny * ny;
            if (r2 > 1.0f)
                continue;
            const float nz = std::sqrt(1.0f - r2);
            const float up = nx * pole[0] + ny * pole[1] + nz * pole[2];
            // Rounding can push the product just past 1, where acos would return NaN.
            const float polar = std::acos(std::clamp(up, -1.0f, 1.0f));
            const float a = nx * east[0] + ny * east[1] + nz * east[2];
            const float b = nx * north[0] + ny * north[1] + nz * north[2];
            float degrees = std::atan2(b, a) * 180.0f / kPi;
            // atan2 gives -180 to 180, and a negative angle would yield a negative column from the
            // remainder below.
            if (degrees < 0.0f)
                degrees += 360.0f;
            // At 270 degrees this is column 382, which a texture 256 texels wide wraps to 126.
            const int tx = static_cast<int>(degrees * 510.0f / 360.0f) % texture.width();
            const int ty = std::min(texture.height() - 1, static_cast<int>(polar / kPi * 255.0f));
            // The light direction is close to unit length, so brightness runs from 0.3 in the
            // shade to about 1.1; the clamp takes off the excess.
            const float light = std::max(0.0f, -0.45f * nx + 0.55f * ny + 0.7f * nz);
            out.At(x, y) = Clamp01(texture.At(tx, ty) * (0.3f + 0.8f * light));
        }
    return out;
}

}  // namespace

// Tests each pixel of the label's box against the letter shapes and blends the colour in by the
// distance to the nearest stroke. The height must be above zero, because pixel offsets are divided
// by the scale derived from it.
void DrawLabel(Image& image, const std::string& text, float x, float y, float height, Rgb colour)
{
    const float scale = height / kGlyphHeight;
    const float advance = (kGlyphWidth + 5.0f) * scale;
    const float radius = 1.9f;
    const int x0 = std::max(0, static_cast<int>(x) - 2);
    const int x1 = std::min(image.width() - 1, static_cast<int>(x + advance * static_cast<float>(text.size())) + 2);
    const int y0 = std::max(0, static_cast<int>(y) - 3);
    const int y1 = std::min(image.height() - 1, static_cast<int>(y + height) + 3);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            float d = 1e9f;
            for (size_t i = 0; i < text.size(); ++i) {
                const GlyphShape* glyph = FindGlyph(text[i]);
                // A character without a shape still takes up its advance, leaving a gap.
                if (!glyph)
                    continue;
                const Point p{(static_cast<float>(px) + 0.5f - x - advance * static_cast<float>(i)) / scale,
                              (static_cast<float>(py) + 0.5f - y) / scale};
                if (p.x < -4.0f || p.x > kGlyphWidth + 4.0f)
                    continue;
                // The point and radius are in glyph units; multiplying by scale gives Coverage a
                // distance in pixels whatever the label height.
                d = std::min(d, scale * GlyphDistance(*glyph, p, radius));
            }
            BlendTexel(image, px, py, colour, Coverage(d));
        }
}

Image MakeContactSheet(const std::vector<SheetEntry>& textures, const Image& banner, const Image& icon)
{
    // Rounds up: 38 textures give (38 + 7) / 8 = 5 rows and a sheet 14 + 292 + 820 = 1126 high. An
    // empty list leaves only the lower band.
    const int rows = (static_cast<int>(textures.size()) + kColumns - 1) / kColumns;
    const int gridHeight = rows * (kTile + kLabel + kGap);
    const int fontHeight = 256 + kLabel + kGap;
    const int width = kGap + kColumns * (kTile + kGap);
    const int height = kGap + fontHeight + gridHeight;
    Image sheet(width, height, kBackground);

    // Rows are counted from the top of the sheet; images sit bottom-up.
    for (size_t i = 0; i < textures.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const Image top = Decoded(textures[i].mip);
        // The longer side fills the tile and the other keeps the proportion: 256 by 128 becomes
        // 128 by 64, and the Blit below raises it by 32 to centre it.
        const int w = top.width() >= top.height() ? kTile : kTile * top.width() / top.height();
        const int h = top.height() >= top.width() ? kTile : kTile * top.height() / top.width();
        const int left = kGap + column * (kTile + kGap);
        const int cellTop = height - kGap - row * (kTile + kLabel + kGap);
        sheet.Blit(top.Resized(w, h), left, cellTop - kTile + (kTile - h) / 2);
        DrawLabel(sheet, std::to_string(i) + " " + textures[i].name, static_cast<float>(left),
                  static_cast<float>(cellTop - kTile - kLabel + 4), 10.0f, kLabelColour);
    }

    // The font at twice its size, beside the banner and the icon.
    for (const SheetEntry& e : textures)
        if (e.name == "font") {
            sheet.Blit(Enlarged(Decoded(e.mip), 2), kGap, kGap + kLabel);
            DrawLabel(sheet, "font x2", static_cast<float>(kGap), static_cast<float>(kGap + 4), 10.0f, kLabelColour);
        }
    const int pictureLeft = kGap + 512 + 2 * kGap;
    // Lines the banner's top edge up with that of the doubled font, at 14 + 22 + 256 = 292, which
    // is also where the lowest grid cell ends.
    sheet.Blit(banner, pictureLeft, kGap + kLabel + 256 - banner.height());
    DrawLabel(sheet, "banner", static_cast<float>(pictureLeft), static_cast<float>(kGap + kLabel + 256 - banner.height() - 18), 10.0f,
              kLabelColour);
    Image iconOnBackdrop(icon.width(), icon.height());
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            iconOnBackdrop.At(x, y) = Mix(kBackground, icon.At(x, y), icon.AlphaAt(x, y));
    sheet.Blit(Enlarged(iconOnBackdrop, 2), pictureLeft, kGap + kLabel);
    DrawLabel(sheet, "icon x2", static_cast<float>(pictureLeft), static_cast<float>(kGap + 4), 10.0f, kLabelColour);

    // The balls as they are wrapped round the game's spheres.
    int ballLeft = pictureLeft + 64 + 3 * kGap;
    for (const SheetEntry& e : textures)
        if (e.name.rfind("ball", 0) == 0) {
            sheet.Blit(BallOnSphere(e.mip, 96), ballLeft, kGap + kLabel);
            DrawLabel(sheet, e.name, static_cast<float>(ballLeft), static_cast<float>(kGap + 4), 10.0f, kLabelColour);
            // Four balls starting at 660 end at 1086, inside the sheet's width of 1150; a fifth
            // would be cut off at the edge.
            ballLeft += 96 + kGap;
        }
    return sheet;
}
