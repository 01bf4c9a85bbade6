// WaterBed: the still, opaque water at z = 0 around the board. Drawn in fog.
#pragma once

#include "scene/mesh_object.h"

class WaterBed : public MeshObject {
public:
    explicit WaterBed(int style);
    void Draw() override;
};
