// Plateau: the raised board, a 960 x 960 top at z = 96 with a 16-unit rim
// and four slopes down to the ground. Drawn lit.
#pragma once

#include "scene/mesh_object.h"

class Plateau : public MeshObject {
public:
    Plateau();
    void Draw() override;
};
