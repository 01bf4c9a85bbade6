// Loads the game's fixed catalogue of textures and texture styles (the
// table is plugins/common/texture_catalogue_table.h) once at start into the
// renderer plug-in. Every other part of the game names textures by style.
#pragma once

// Creates the plug-in's tables, loads all 38 textures (every load is tried,
// whatever the earlier ones gave) and sets the 40 styles. True only when
// the tables were made and all 38 loaded; otherwise the plug-in has been
// shut down (GFXShutdown) and the result is false.
bool LoadTextureCatalogue();
