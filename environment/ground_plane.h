// GroundPlane: the flat ground at z = 0 from -32768 to 32768 in x and y,
// with a hole from 0 to 1024 under the board. Drawn in fog.
#pragma once

#include "scene/mesh_object.h"

class GroundPlane : public MeshObject {
public:
    explicit GroundPlane(int style);
    void Draw() override;
};
