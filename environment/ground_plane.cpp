/*
 * Builds the ground as a 3 by 3 grid of quads with the middle one left out, then stretches its
 * texture and leaves the drawing to the shared fogged walk.
 */
#include "environment/ground_plane.h"

#include "environment/mesh_drawing.h"
#include "scene/world_geometry.h"

namespace {

constexpr float kFar = 32768.0f;
constexpr float kTextureStretch = 0.25f;

}  // namespace

GroundPlane::GroundPlane(int style)
{
    SetEnabled(true, true);
    const float hole = kGroundHoleSize;  // the hole under the board: 0 to hole
    // The first four quads adjoin the sides of the hole, the last four its corners. Seen from
    // above all run clockwise; DrawFogged shows front faces only, so a quad wound the other way
    // would vanish.
    const float quads[8][4][3] = {
        {{0, kFar, 0}, {hole, kFar, 0}, {hole, hole, 0}, {0, hole, 0}},
        {{0, 0, 0}, {hole, 0, 0}, {hole, -kFar, 0}, {0, -kFar, 0}},
        {{hole, hole, 0}, {kFar, hole, 0}, {kFar, 0, 0}, {hole, 0, 0}},
        {{-kFar, hole, 0}, {0, hole, 0}, {0, 0, 0}, {-kFar, 0, 0}},
        {{hole, hole, 0}, {hole, kFar, 0}, {kFar, kFar, 0}, {kFar, hole, 0}},
        {{-kFar, kFar, 0}, {0, kFar, 0}, {0, hole, 0}, {-kFar, hole, 0}},
        {{-kFar, 0, 0}, {0, 0, 0}, {0, -kFar, 0}, {-kFar, -kFar, 0}},
        {{hole, 0, 0}, {kFar, 0, 0}, {kFar, -kFar, 0}, {hole, -kFar, 0}},
    };
    for (const auto& q : quads)
        AddQuad(q[0], q[1], q[2], q[3], style);
    // Runs after all quads are added, so each node is scaled once: a u of 1000 becomes 250.
    for (UvNode* node = texCoords.head; node; node = node->next) {
        node->u *= kTextureStretch;
        node->v *= kTextureStretch;
    }
}

void GroundPlane::Draw()
{
    DrawFogged(*this);
}
