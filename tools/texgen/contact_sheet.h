// A contact sheet of every texture in slot order, each labelled with its
// file name, with the font enlarged and the setup window's pictures below.
#pragma once

#include <string>
#include <vector>

#include "plugins/common/mip_file.h"
#include "tools/texgen/image.h"

struct SheetEntry {
    std::string name;
    MipImage mip;
};

Image MakeContactSheet(const std::vector<SheetEntry>& textures, const Image& banner, const Image& icon);

// Writes text with the game's letter shapes; (x, y) is the lower-left corner,
// `height` the capital height in pixels.
void DrawLabel(Image& image, const std::string& text, float x, float y, float height, Rgb colour);
