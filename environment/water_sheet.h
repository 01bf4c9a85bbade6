// The shape both water layers share: a flat sheet at one height round the
// board, with the board's square (0 to 1024 in x and y) left open.
#pragma once

class MeshObject;

// Adds to `mesh` four quads at height z that reach `reach` units out from
// the origin on every side and leave the square from (0, 0) to (1024, 1024)
// open; their planar texture coordinates are then multiplied by
// `textureStretch`.
void AddWaterSheet(MeshObject& mesh, float reach, float z, float textureStretch, int style);
