#include "environment/plateau.h"

#include "environment/mesh_drawing.h"

namespace {

constexpr int kTopStyle = 2;  // floor
constexpr int kRimStyle = 3;  // flat

}  // namespace

Plateau::Plateau()
{
    SetEnabled(true, false);
    const float quads[9][4][3] = {
        {{0, 0, 96}, {0, 960, 96}, {960, 960, 96}, {960, 0, 96}},
        {{-16, -16, 96}, {-16, 976, 96}, {0, 960, 96}, {0, 0, 96}},
        {{-16, 976, 96}, {976, 976, 96}, {960, 960, 96}, {0, 960, 96}},
        {{976, 976, 96}, {976, -16, 96}, {960, 0, 96}, {960, 960, 96}},
        {{976, -16, 96}, {-16, -16, 96}, {0, 0, 96}, {960, 0, 96}},
        {{-16, -16, 96}, {-64, -64, 0}, {-64, 1024, 0}, {-16, 976, 96}},
        {{-16, 976, 96}, {-64, 1024, 0}, {1024, 1024, 0}, {976, 976, 96}},
        {{976, 976, 96}, {1024, 1024, 0}, {1024, -64, 0}, {976, -16, 96}},
        {{976, -16, 96}, {1024, -64, 0}, {-64, -64, 0}, {-16, -16, 96}},
    };
    for (int i = 0; i < 9; ++i)
        AddQuad(quads[i][0], quads[i][1], quads[i][2], quads[i][3], i == 0 ? kTopStyle : kRimStyle);
}

void Plateau::Draw()
{
    DrawLit(*this);
}
