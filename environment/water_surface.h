// WaterSurface: the translucent water layer at z = 2 over the water bed.
// Its texture drifts diagonally at 64 texels per second. Drawn in fog at
// half alpha, last of the environment.
#pragma once

#include "scene/mesh_object.h"

class WaterSurface : public MeshObject {
public:
    explicit WaterSurface(int style);

    // Moves every texture coordinate by 64 texels per second of game time.
    void Update(double now) override;
    void Draw() override;
};
