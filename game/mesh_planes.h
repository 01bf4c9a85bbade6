// Drawing helpers for the objects of play that move or turn their vertices.
#pragma once

struct MeshPolygon;
class MeshObject;

// Recomputes a triangle's plane from its current vertices V0, V1, V2:
// normal = unit((V2 - V1) x (V0 - V1)), d = normal . V0. A triangle whose
// corners fell onto one line keeps its old plane.
void RecomputePlane(MeshPolygon& polygon);

// Each triangle in list order: plane recomputed, lit, drawn from both sides
// at half alpha (flags and RAGE rings).
void DrawTwoSided(MeshObject& mesh);
