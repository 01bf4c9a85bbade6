#include "environment/water_sheet.h"

#include "scene/mesh_object.h"

namespace {

constexpr float kHole = 1024.0f;

}  // namespace

void AddWaterSheet(MeshObject& mesh, float reach, float z, float textureStretch, int style)
{
    const float r = reach;
    const float quads[4][4][3] = {
        {{-r, r, z}, {0, r, z}, {0, -r, z}, {-r, -r, z}},
        {{kHole, r, z}, {r, r, z}, {r, -r, z}, {kHole, -r, z}},
        {{0, r, z}, {kHole, r, z}, {kHole, kHole, z}, {0, kHole, z}},
        {{0, 0, z}, {kHole, 0, z}, {kHole, -r, z}, {0, -r, z}},
    };
    for (const auto& q : quads)
        mesh.AddQuad(q[0], q[1], q[2], q[3], style);
    for (UvNode* node = mesh.texCoords.head; node; node = node->next) {
        node->u *= textureStretch;
        node->v *= textureStretch;
    }
}
