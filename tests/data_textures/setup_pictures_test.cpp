// The setup window's banner and the program icon, loaded the way the game
// loads them (SDL_LoadBMP).
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/data_textures/generated_texture.h"

namespace {

// Each picture is judged by how many of its pixels pass loose colour tests, so the artwork may
// change in detail without a reference image to update. A test builds a Picture from a path, which
// loads the BMP and converts it to one RGBA layout. It must then assert Loaded(), because the size
// getters, At and Count all dereference the surface. Count feeds every pixel through At to a
// predicate, and the tests compare the totals with minimum shares.
struct Rgba {
    int r, g, b, a;
};

// A loaded picture in a known 32-bit layout.
class Picture {
public:
    explicit Picture(const std::string& path)
    {
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        if (!loaded)
            return;
        // Depth and alpha mask come from the surface as loaded; after the conversion every picture
        // would report 32 bits and an alpha channel.
        bitsPerPixel_ = loaded->format->BitsPerPixel;
        hasAlpha_ = loaded->format->Amask != 0;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // SDL_FreeSurface ignores null, so a failed load needs no check here. Copying is deleted
    // because two owners would free the same surface twice.
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    bool hasAlpha() const { return hasAlpha_; }

    // Pixel (x, y), y from the top as SDL holds it.
    Rgba At(int x, int y) const
    {
        // Rows are pitch bytes apart, which may exceed 4 * width. RGBA32 fixes the byte order in
        // memory as r, g, b, a on any endianness.
        const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }

    template <typename F>
    int Count(F predicate) const
    {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                n += predicate(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
    int bitsPerPixel_ = 0;
    bool hasAlpha_ = false;
};

bool Red(Rgba c) { return c.r > 170 && c.g < 90 && c.b < 90; }
// The margin over red keeps white and grey out: for 255, 255, 255 the test 255 > 295 fails.
bool SkyBlue(Rgba c) { return c.b > 150 && c.b > c.r + 40; }
bool White(Rgba c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Orange(Rgba c) { return c.r > 180 && c.g > 70 && c.g < 170 && c.b < 80; }
bool Magenta(Rgba c) { return c.r > 200 && c.b > 200 && c.g < 80; }

TEST(SetupPictures, BannerIsA24BitTitleOverASky)
{
    const Picture banner(DataPath("resources/banner.bmp"));
    ASSERT_TRUE(banner.Loaded()) << SDL_GetError();
    EXPECT_EQ(banner.width(), 480);
    EXPECT_EQ(banner.height(), 115);
    EXPECT_EQ(banner.bitsPerPixel(), 24);
    // 55200 pixels, so the shares below ask for more than 2760 red, 13800 sky and 552 white.
    const int pixels = 480 * 115;
    // Red capitals across the middle, blue sky, white clouds.
    EXPECT_GT(banner.Count(Red), pixels / 20);
    EXPECT_GT(banner.Count(SkyBlue), pixels / 4);
    EXPECT_GT(banner.Count(White), pixels / 100);
    // The ball that stands for the O: its blue, white and orange stripes.
    EXPECT_GT(banner.Count(Orange), 300);
    // The top row is sky, not title.
    int skyOnTop = 0;
    for (int x = 0; x < 480; ++x)
        skyOnTop += SkyBlue(banner.At(x, 0)) || White(banner.At(x, 0));
    EXPECT_GT(skyOnTop, 400);
}

TEST(SetupPictures, IconIsARoundStripedBallWithASeeThroughBackground)
{
    const Picture icon(DataPath("resources/icon.bmp"));
    ASSERT_TRUE(icon.Loaded()) << SDL_GetError();
    EXPECT_EQ(icon.width(), 32);
    EXPECT_EQ(icon.height(), 32);
    EXPECT_TRUE(icon.bitsPerPixel() == 24 || icon.bitsPerPixel() == 32);
    ASSERT_TRUE(icon.hasAlpha());
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(icon.At(x, y).a, 0) << x << "," << y;
    EXPECT_EQ(icon.At(16, 16).a, 255);
    // Adds an opacity condition to a colour test, so colours stored under see-through pixels do
    // not count.
    auto opaque = [](auto colour) { return [colour](Rgba c) { return c.a > 128 && colour(c); }; };
    EXPECT_EQ(icon.Count(opaque(Magenta)), 0);
    EXPECT_GT(icon.Count(opaque(Orange)), 10);
    EXPECT_GT(icon.Count(opaque([](Rgba c) { return c.b > 140 && c.r < 90; })), 10);
    EXPECT_GT(icon.Count(opaque([](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; })), 10);
}

}  // namespace
