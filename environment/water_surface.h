// WaterSurface: the translucent water layer at z = 2 over the water bed.
// Its texture drifts diagonally at 64 texels per second, its coordinates
// kept within one period of where they began. Drawn in fog at half alpha,
// last of the environment.
#pragma once

#include <array>
#include <vector>

#include "scene/mesh_object.h"

class WaterSurface : public MeshObject {
public:
    explicit WaterSurface(int style);

    // Moves every texture coordinate by 64 texels per second of game time.
    void Update(double now) override;
    void Draw() override;

private:
    std::vector<std::array<float, 2>> start;  // each coordinate's first u and v
    double drift = 0.0;                       // texels along both axes, below one period
};
