// MeshObject: a task that owns a triangle mesh kept in five linked lists.
//
// Positions, colours, planes and texture coordinates are stored once and
// shared by every triangle that uses them: editing a node in place changes
// every triangle that points at it. Each list is doubly linked and new nodes
// go in front, so a walk from the head meets the newest node first and
// triangles are drawn in the reverse order of their creation.
//
// Meshes are built in the constructors of concrete classes with the
// AddTriangle / AddQuad builders. Texture styles are the numbers of the
// texture catalogue; the style pointer of each triangle comes from
// gfx.GFXGetTexStyle and may be replaced later by the owning class.
#pragma once

#include "kernel/task.h"
#include "plugins/common/gfx_api.h"

// A position (x, y, z) or a colour (r, g, b as x, y, z, each 0..255).
struct PointNode {
    float x, y, z;
    PointNode* prev;
    PointNode* next;
};

// A triangle's plane: unit normal (nx, ny, nz) and d = n . p for its points.
struct PlaneNode {
    float nx, ny, nz, d;
    PlaneNode* prev;
    PlaneNode* next;
};

// Texture coordinates in texels (the longer side of a texture spans 0..256).
struct UvNode {
    float u, v;
    UvNode* prev;
    UvNode* next;
};

// One triangle. It owns nothing: every pointer refers to a node of its mesh
// (or, for style, to the plug-in's style record).
struct MeshPolygon {
    PointNode* vertex[3];  // in the order given to the builder
    PointNode* colour[3];
    PlaneNode* plane;
    UvNode* uv[3];
    TexStyle* style;
    MeshPolygon* prev;
    MeshPolygon* next;
};

// Head and walking cursor of one list.
template <typename Node>
struct MeshList {
    Node* head = nullptr;
    Node* cursor = nullptr;
};

class MeshObject : public Task {
public:
    // Empty lists, both flags off.
    MeshObject();
    // Releases every node of every list.
    ~MeshObject() override;

    void Draw() override {}
    void Update(double now) override { (void)now; }

    // Shared-record lookup: the first node (from the head) that matches, or
    // a new node put in front. Positions and planes match when every value
    // differs by at most 0.001; colours and texture coordinates only when
    // exactly equal. Null only when memory runs out.
    PointNode* FindOrAddVertex(float x, float y, float z);
    PlaneNode* FindOrAddPlane(float nx, float ny, float nz, float d);
    PointNode* FindOrAddColour(float r, float g, float b);
    UvNode* FindOrAddUv(float u, float v);

    // Builders. Points are three floats, texture coordinates two, style a
    // texture style number. A triangle with two corners within 0.001 of each
    // other in every coordinate, or with its corners on one line, adds
    // nothing. The front of a triangle is the side from which p1, p2, p3
    // appear clockwise.
    // Texture coordinates by planar mapping at one texel per world unit of
    // the texture's longer side (scale 256 / GFXGetTexSize(style)).
    void AddTriangle(const float* p1, const float* p2, const float* p3, int style);
    void AddTriangleUV(const float* p1, const float* p2, const float* p3, const float* uv1, const float* uv2,
                       const float* uv3, int style);
    // a, b, c then a, c, d.
    void AddQuad(const float* a, const float* b, const float* c, const float* d, int style);
    void AddQuadUV(const float* a, const float* b, const float* c, const float* d, const float* uva,
                   const float* uvb, const float* uvc, const float* uvd, int style);

    // centroid = average of all vertex nodes (each shared vertex once);
    // (0, 0, 0) for a mesh without vertices.
    void ComputeCentroid();
    const float* Centroid() const { return centroid; }

    // Release operations: delete every node of a list and leave it empty.
    // Subclasses call them to empty their lists before rebuilding.
    void ReleasePolygons();
    void ReleasePoints(MeshList<PointNode>& list);  // vertices or colours
    void ReleasePlanes();
    void ReleaseTexCoords();

    MeshList<MeshPolygon> polygons;
    MeshList<PointNode> vertices;
    MeshList<PlaneNode> planes;
    MeshList<PointNode> colours;
    MeshList<UvNode> texCoords;
    float centroid[3] = {0.0f, 0.0f, 0.0f};

private:
    void AddPolygon(const float* p1, const float* p2, const float* p3, const float* uv1, const float* uv2,
                    const float* uv3, int style);
};
