// A data folder holding the game's 38 texture files as small solid-colour
// .mip files, for tests that start the game or load the catalogue.
#pragma once

#include <string>
#include <vector>

// The 38 file names in slot order, as the game names them ("textures\...").
const std::vector<std::string>& CatalogueFileNames();

// The 8-bit colour the fixture gives slot `texture` (each channel a multiple
// of 8, as ARGB 1555 keeps it). Never black.
struct FixtureColor {
    int r, g, b;
};
FixtureColor FixtureColorFor(int texture);

// Writes dir/textures/*.mip for every slot except those in `leaveOut`.
// False when a file cannot be written.
bool WriteCatalogueFixture(const std::string& dir, const std::vector<int>& leaveOut = {});
