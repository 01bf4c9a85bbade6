// The game's fixed catalogue of textures and texture styles, loaded once at
// start into the renderer plug-in. Every other part of the game names
// textures by style number (0..39).
#pragma once

constexpr int kCatalogueTextureCount = 38;
constexpr int kCatalogueStyleCount = 40;

// The file of texture slot 0..37, a game path ("textures\font.mip"); null
// for any other slot.
const char* CatalogueTexturePath(int texture);

// The texture and kind of style 0..39 (kind 5 opaque, 6 translucent).
struct CatalogueStyle {
    int texture;
    int kind;
};
CatalogueStyle CatalogueStyleFor(int style);

// Creates the plug-in's tables, loads all 38 textures (every load is tried,
// whatever the earlier ones gave) and sets the 40 styles. True only when
// the tables were made and all 38 loaded; otherwise the plug-in has been
// shut down (GFXShutdown) and the result is false.
bool LoadTextureCatalogue();
