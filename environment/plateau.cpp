/*
 * Builds the raised board once from nine quads, the top, four rim strips and four slopes, and
 * draws them with the shared lit walk.
 */
#include "environment/plateau.h"

#include "environment/mesh_drawing.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/world_geometry.h"

Plateau::Plateau()
{
    // Draw on, update off: the mesh does not change after construction.
    SetEnabled(true, false);
    // The top; the rim's low and high edges; the slopes' feet.
    const float top = kBoardTopZ, hi = kBoardSize;
    const float rimLo = -kBoardRimWidth, rimHi = kBoardSize + kBoardRimWidth;
    const float footLo = -kBoardFootReach, footHi = kBoardSize + kBoardFootReach;
    // Neighbouring quads repeat the same corner values, so no gaps open between them. Seen from
    // above each runs clockwise, which keeps its front face outward for DrawLit.
    const float quads[9][4][3] = {
        {{0, 0, top}, {0, hi, top}, {hi, hi, top}, {hi, 0, top}},
        {{rimLo, rimLo, top}, {rimLo, rimHi, top}, {0, hi, top}, {0, 0, top}},
        {{rimLo, rimHi, top}, {rimHi, rimHi, top}, {hi, hi, top}, {0, hi, top}},
        {{rimHi, rimHi, top}, {rimHi, rimLo, top}, {hi, 0, top}, {hi, hi, top}},
        {{rimHi, rimLo, top}, {rimLo, rimLo, top}, {0, 0, top}, {hi, 0, top}},
        {{rimLo, rimLo, top}, {footLo, footLo, 0}, {footLo, footHi, 0}, {rimLo, rimHi, top}},
        {{rimLo, rimHi, top}, {footLo, footHi, 0}, {footHi, footHi, 0}, {rimHi, rimHi, top}},
        {{rimHi, rimHi, top}, {footHi, footHi, 0}, {footHi, footLo, 0}, {rimHi, rimLo, top}},
        {{rimHi, rimLo, top}, {footHi, footLo, 0}, {footLo, footLo, 0}, {rimLo, rimLo, top}},
    };
    // Only entry 0 gets the board texture, so the top must stay first in the table.
    for (int i = 0; i < 9; ++i)
        AddQuad(quads[i][0], quads[i][1], quads[i][2], quads[i][3], i == 0 ? kStyleBoardTop : kStyleFlat);
}

void Plateau::Draw()
{
    DrawLit(*this);
}
