/*
 * Draws the setup dialog with SDL's software renderer into a surface in memory and copies the
 * pixels out, so tests can look at single pixels without opening a window. The result is a tightly
 * packed RGB picture that owns its data and outlives the SDL objects. If the surface or the
 * renderer cannot be made, the picture stays 0 by 0, so callers should check its size before
 * reading pixels. A picture can also be saved as a PNG through libpng.
 */
#include "tests/app/setup/render_setup.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>

#include "app/setup/setup_dialog_view.h"

SetupPicture RenderSetupWindow(const SetupDialogModel& model, const std::string& bannerPath)
{
    SetupPicture picture;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, setup_layout::kClientWidth, setup_layout::kClientHeight,
                                                          24, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return picture;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) {
        {
            // The inner block ends the view's life before the renderer it was given is destroyed.
            SetupDialogView view(renderer);
            if (!bannerPath.empty())
                view.LoadBanner(bannerPath.c_str());
            view.Draw(model);
            SDL_RenderPresent(renderer);
        }
        SDL_DestroyRenderer(renderer);
        picture.width = surface->w;
        picture.height = surface->h;
        picture.rgb.resize(static_cast<size_t>(surface->w) * surface->h * 3);
        for (int y = 0; y < surface->h; ++y) {
            // Rows are found by the pitch, which may be larger than width * 3 because SDL can pad
            // them. The copy leaves the padding out.
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            std::copy(row, row + surface->w * 3, picture.rgb.begin() + static_cast<long>(y) * surface->w * 3);
        }
    }
    SDL_FreeSurface(surface);
    return picture;
}

bool WriteSetupPng(const SetupPicture& picture, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // On an error libpng jumps back to this setjmp, which then returns non-zero. The block is
    // skipped, `ok` is still false and the clean-up below runs.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, const_cast<png_bytep>(picture.At(0, y)));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}
