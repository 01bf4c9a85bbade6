// The two effects of play: the three RAGE rings that spin round the
// player's ball while RAGE is on, and the pieces a destroyed ball bursts into.
#pragma once

#include <cstdint>

#include "scene/mesh_object.h"

class RageRing : public MeshObject {
public:
    // Neither drawn nor updated until the world switches it on.
    RageRing();

    // A band of radius 26 and width 6 round (x, y, z) about world axis
    // `ringAxis` (1 y, 2 z, anything else x), every corner coloured (r, g, b).
    void Build(float x, float y, float z, int32_t ringAxis, float r, float g, float b);
    // Moves every vertex by (dx, dy), then the centroid it spins about.
    void Translate(float dx, float dy);

    // Tumbles about its centroid: 90 degrees per second about the vertical,
    // 180 about x.
    void Update(double now) override;
    void Draw() override;

    int32_t axis = 0;
};

class ExplosionFragment : public MeshObject {
public:
    // Drawn and updated, flying.
    ExplosionFragment();

    void SetStart(const float* p);
    void SetVelocity(float vx, float vy, float vz);
    // Moves every vertex by v (three floats).
    void Translate(const float* v);
    bool IsDone() const { return done; }
    const float* Position() const { return position; }

    // Flies at constant horizontal speed and falls under gravity while
    // tumbling; done (and no longer moved or drawn) below z = -30.
    void Update(double now) override;
    void Draw() override;

private:
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float startZ = 0.0f;
    bool done = false;
};
