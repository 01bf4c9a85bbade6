// The objects that mark the special cells of a level: a spinning disc on
// every tag, blue tag and pen cell, and on every tag cell a pole at the
// cell's corner with a checkered flag waving from it.
#pragma once

#include <cstdint>

#include "scene/mesh_object.h"

class MarkerDisc : public MeshObject {
public:
    // Drawn and updated, not taken.
    MarkerDisc();

    // Called before Build.
    void SetStyles(int32_t taken, int32_t base);
    // A disc of radius 31 at z = 97 around (cx, cy) in the base style.
    void Build(float cx, float cy);
    void SetCell(int32_t x, int32_t y);
    bool IsAt(int32_t x, int32_t y) const { return cellX == x && cellY == y; }
    // Shows the taken style from now on.
    void Take();
    bool IsTaken() const { return taken; }
    int32_t baseStyle() const { return base; }
    int32_t takenStyle() const { return takenLook; }

    // Spins at 45 degrees per second about its vertical axis.
    void Update(double now) override;
    void Draw() override;

private:
    int32_t takenLook = 0;
    int32_t base = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    bool taken = false;
};

class FlagPole : public MeshObject {
public:
    // Drawn only.
    FlagPole();
    // A square post 4 wide from z = 96 to 224 centred on (x, y).
    void Build(float x, float y);
    void Draw() override;
};

class Flag : public MeshObject {
public:
    // Drawn and updated.
    Flag();
    // A pennant 48 long towards +x in the plane of constant y, fixed to
    // the pole at (x, y); the centroid's x and y become the anchor (x, y).
    void Build(float x, float y);
    // The wave: only y changes, growing from 0 at the pole to 13.44 at the tip.
    void Update(double now) override;
    void Draw() override;
};
