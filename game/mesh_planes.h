// Building, moving and drawing helpers for the objects of play that move or
// turn their vertices.
#pragma once

#include "scene/mesh_object.h"

// Recomputes a triangle's plane from its current vertices V0, V1, V2:
// normal = unit((V2 - V1) x (V0 - V1)), d = normal . V0. A triangle whose
// corners fell onto one line keeps its old plane.
void RecomputePlane(MeshPolygon& polygon);

// Each triangle in list order: plane recomputed, lit, drawn from both sides
// at half alpha (flags and RAGE rings).
void DrawTwoSided(MeshObject& mesh);

// A flat disc of 16 triangles fanned round (cx, cy) at height z, facing up.
void AddFlatDisc(MeshObject& mesh, float cx, float cy, float z, float radius, int style);

// Moves every vertex by (dx, dy) in the floor's plane; the centroid stays.
void ShiftVertices(MeshObject& mesh, float dx, float dy);

// Turns every vertex by `degrees` in the plane of its coordinates `first` and
// `second` (for example &PointNode::x and &PointNode::y for a turn about the
// vertical) around the point (centreFirst, centreSecond) of that plane.
void TurnVertices(MeshObject& mesh, float PointNode::*first, float PointNode::*second, float centreFirst,
                  float centreSecond, float degrees);
