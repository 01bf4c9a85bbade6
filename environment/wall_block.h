// WallBlock: one wall cell of the board, a 64 x 64 box from z = 96 to 104
// with a bevelled 48 x 48 cap at z = 112. Built once by the game world with
// Build; drawn lit.
#pragma once

#include "scene/mesh_object.h"

class WallBlock : public MeshObject {
public:
    // Empty mesh, drawn only.
    WallBlock();

    // The block around cell centre (cx, cy); each flag adds that side and
    // its bevel. The top square is always added.
    void Build(float cx, float cy, bool plusY, bool plusX, bool minusY, bool minusX);

    void Draw() override;
};
