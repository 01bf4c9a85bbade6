// The shared draw operations of static meshes, each walking a mesh's
// triangles in list order through the Engine's polygon renderer (registry
// slot PolygonRendererSlot). None touches the depth buffer or the filter.
#pragma once

class MeshObject;

// Lit by the fixed light, front faces only (board, wall blocks, lit
// objects of play).
void DrawLit(MeshObject& mesh);
// The mesh's own colours, front faces only, inside a fog bracket (ground,
// opaque water).
void DrawFogged(MeshObject& mesh);
// As DrawFogged with every vertex at half alpha (translucent water).
void DrawFoggedHalfAlpha(MeshObject& mesh);
