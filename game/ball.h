// Ball and BallShadow: the two meshes of every ball in the game.
//
// A ball is a textured sphere of radius 24 whose centre rides at z = 120, so
// it touches the board's floor at z = 96. Its centroid is the ball's
// position for contacts, the camera and explosions. The shadow is a grey
// translucent disc just above the floor that moves with it.
#pragma once

#include <cstdint>

#include "scene/mesh_object.h"
#include "scene/world_geometry.h"

constexpr float kBallRadius = 24.0f;

// The point of a ball's surface at longitude and latitude in degrees
// (latitude 0 at the top), relative to the ball's centre.
void BallSurfacePoint(float longitude, float latitude, float* out);

// Adds to `mesh` the patch of a ball's surface between longitudes
// [longitude, longitude + step] and latitudes [latitude, latitude + step]
// in degrees, relative to the ball's centre, in texture style `style`: u
// runs from 0 to 510 once round the ball (the texture twice), v from 0 to
// 255 from pole to pole.
void AddBallPatch(MeshObject& mesh, float longitude, float latitude, float step, int style);

class Ball : public MeshObject {
public:
    // Empty mesh; drawn, not updated.
    Ball();

    // The sphere centred at (cx, cy, 120) in texture style `ballStyle`.
    void Build(float cx, float cy, int ballStyle);
    // Moves every vertex by (dx, dy), then the centroid.
    void Translate(float dx, float dy);
    // Turns the sphere about its centre, in the y-z plane (about x) or the
    // x-z plane (about y), by degrees.
    void RollAboutX(float degrees);
    void RollAboutY(float degrees);

    // The outer surface only: a triangle is drawn when the camera lies on
    // the side of its (freshly computed) plane opposite to its normal.
    void Draw() override;

    int32_t style = 0;
};

class BallShadow : public MeshObject {
public:
    // Empty mesh; drawn, not updated.
    BallShadow();

    // A disc of radius 26 at z = 97.1 around (cx, cy), grey (64, 64, 64).
    void Build(float cx, float cy);
    // Moves every vertex by (dx, dy); the centroid stays.
    void Translate(float dx, float dy);

    // Stored colours, half alpha, front faces.
    void Draw() override;
};
