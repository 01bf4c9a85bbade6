/*
 * Adds a flat sheet with a square opening to a mesh and stretches its texture.
 */
#include "environment/water_sheet.h"

#include "scene/mesh_object.h"
#include "scene/world_geometry.h"

void AddWaterSheet(MeshObject& mesh, float reach, float z, float textureStretch, int style)
{
    const float r = reach;
    // In order: the full-length strips left and right of the opening, then the pieces above and
    // below it.
    const float quads[4][4][3] = {
        {{-r, r, z}, {0, r, z}, {0, -r, z}, {-r, -r, z}},
        {{kGroundHoleSize, r, z}, {r, r, z}, {r, -r, z}, {kGroundHoleSize, -r, z}},
        {{0, r, z}, {kGroundHoleSize, r, z}, {kGroundHoleSize, kGroundHoleSize, z}, {0, kGroundHoleSize, z}},
        {{0, 0, z}, {kGroundHoleSize, 0, z}, {kGroundHoleSize, -r, z}, {0, -r, z}},
    };
    for (const auto& q : quads)
        mesh.AddQuad(q[0], q[1], q[2], q[3], style);
    // Walks the mesh's whole list, so coordinates it held before the call would be scaled too.
    for (UvNode* node = mesh.texCoords.head; node; node = node->next) {
        node->u *= textureStretch;
        node->v *= textureStretch;
    }
}
