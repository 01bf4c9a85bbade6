/*
 * Builds a triangle mesh from plain corner coordinates and takes it apart again. The triangle and
 * quad builders all end in AddPolygon, which turns down degenerate triangles before it touches a
 * list, then finds or creates the shared nodes and last links a triangle that points at them.
 * Style and texture size are read from the renderer's table at that moment, so a mesh built while
 * the table is empty gets null styles and unscaled planar coordinates. The lists own their nodes
 * and triangles only borrow them: release the triangles whenever a list they point into is
 * emptied.
 */
#include "scene/mesh_object.h"

#include <cmath>
#include <new>

#include "scene/renderer_functions.h"
#include "scene/vector.h"

namespace {

// Applied to each coordinate separately, not to the distance: points 0.0009 apart on all three
// axes still count as one, though they are about 0.0016 apart in a straight line.
constexpr float kShareTolerance = 0.001f;
// Below this the cross product of two edges gives no usable normal: the
// three corners lie on one line.
constexpr float kMinNormalLength = 1e-6f;

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kShareTolerance;
}

bool NearPoints(const float* a, const float* b)
{
    return Near(a[0], b[0]) && Near(a[1], b[1]) && Near(a[2], b[2]);
}

template <typename Node>
void Prepend(MeshList<Node>& list, Node* node)
{
    node->prev = nullptr;
    node->next = list.head;
    if (list.head)
        list.head->prev = node;
    list.head = node;
}

template <typename Node>
void ReleaseList(MeshList<Node>& list)
{
    Node* node = list.head;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
    list.head = nullptr;
    list.cursor = nullptr;
}

// Planar mapping along the largest component of the normal; ties go to
// the floor's projection (x, y).
void PlanarUv(const float* n, const float* p, float scale, float* uv)
{
    const float ax = std::fabs(n[0]);
    const float ay = std::fabs(n[1]);
    const float az = std::fabs(n[2]);
    // A normal of (0.8, 0, 0.6) is mostly x, so the texture is laid over y and z, where the
    // triangle is foreshortened least.
    if (ax > ay && ax > az) {
        uv[0] = p[1] * scale;
        uv[1] = p[2] * scale;
    } else if (ay > ax && ay > az) {
        uv[0] = p[0] * scale;
        uv[1] = p[2] * scale;
    } else {
        uv[0] = p[0] * scale;
        uv[1] = p[1] * scale;
    }
}

// n = cross(p3 - p2, p1 - p2) as a unit vector; false when it has no length.
bool TriangleNormal(const float* p1, const float* p2, const float* p3, float* n)
{
    float e1[3];
    float e2[3];
    // The normal points to the side from which the corners run anticlockwise, away from the
    // visible front. For (0, 0, 0), (0, 1, 0), (1, 1, 0) the edges are (1, 0, 0) and (0, -1, 0)
    // and n is (0, 0, -1): the triangle is seen from above.
    VecSubtract(p3, p2, e1);
    VecSubtract(p1, p2, e2);
    VecCross(e1, e2, n);
    const float length = VecLength(n);
    // The length is twice the triangle's area. The negated test also rejects a NaN.
    if (!(length > kMinNormalLength))
        return false;
    VecScaleToUnit(n, length, n);
    return true;
}

TexStyle* StylePointer(int style)
{
    return gfx.GFXGetTexStyle ? gfx.GFXGetTexStyle(style) : nullptr;
}

float TextureSize(int style)
{
    return gfx.GFXGetTexSize ? gfx.GFXGetTexSize(style) : 0.0f;
}

}  // namespace

MeshObject::MeshObject()
{
    SetEnabled(false, false);
}

MeshObject::~MeshObject()
{
    ReleaseTexCoords();
    ReleasePoints(colours);
    ReleasePlanes();
    ReleasePoints(vertices);
    ReleasePolygons();
}

PointNode* MeshObject::FindOrAddVertex(float x, float y, float z)
{
    // The walk uses the list's own cursor, so a caller stepping through vertices.cursor must not
    // add geometry inside that loop. A node keeps its first coordinates: with one at x = 0, a
    // point at 0.0008 shares it but one at 0.0016 gets a new node.
    for (vertices.cursor = vertices.head; vertices.cursor; vertices.cursor = vertices.cursor->next) {
        PointNode* node = vertices.cursor;
        if (Near(node->x, x) && Near(node->y, y) && Near(node->z, z))
            return node;
    }
    PointNode* node = new (std::nothrow) PointNode{x, y, z, nullptr, nullptr};
    if (node)
        Prepend(vertices, node);
    return node;
}

PlaneNode* MeshObject::FindOrAddPlane(float nx, float ny, float nz, float d)
{
    for (planes.cursor = planes.head; planes.cursor; planes.cursor = planes.cursor->next) {
        PlaneNode* node = planes.cursor;
        if (Near(node->nx, nx) && Near(node->ny, ny) && Near(node->nz, nz) && Near(node->d, d))
            return node;
    }
    PlaneNode* node = new (std::nothrow) PlaneNode{nx, ny, nz, d, nullptr, nullptr};
    if (node)
        Prepend(planes, node);
    return node;
}

PointNode* MeshObject::FindOrAddColour(float r, float g, float b)
{
    for (colours.cursor = colours.head; colours.cursor; colours.cursor = colours.cursor->next) {
        PointNode* node = colours.cursor;
        // A node recoloured in place no longer matches its old colour, so later triangles get a
        // fresh node.
        if (node->x == r && node->y == g && node->z == b)
            return node;
    }
    PointNode* node = new (std::nothrow) PointNode{r, g, b, nullptr, nullptr};
    if (node)
        Prepend(colours, node);
    return node;
}

UvNode* MeshObject::FindOrAddUv(float u, float v)
{
    for (texCoords.cursor = texCoords.head; texCoords.cursor; texCoords.cursor = texCoords.cursor->next) {
        UvNode* node = texCoords.cursor;
        if (node->u == u && node->v == v)
            return node;
    }
    UvNode* node = new (std::nothrow) UvNode{u, v, nullptr, nullptr};
    if (node)
        Prepend(texCoords, node);
    return node;
}

void MeshObject::AddTriangle(const float* p1, const float* p2, const float* p3, int style)
{
    AddPolygon(p1, p2, p3, nullptr, nullptr, nullptr, style);
}

void MeshObject::AddTriangleUV(const float* p1, const float* p2, const float* p3, const float* uv1,
                               const float* uv2, const float* uv3, int style)
{
    AddPolygon(p1, p2, p3, uv1, uv2, uv3, style);
}

void MeshObject::AddQuad(const float* a, const float* b, const float* c, const float* d, int style)
{
    // Both halves keep the winding of the quad and share corners a and c. If d equals a, only the
    // first half is added.
    AddTriangle(a, b, c, style);
    AddTriangle(a, c, d, style);
}

void MeshObject::AddQuadUV(const float* a, const float* b, const float* c, const float* d, const float* uva,
                           const float* uvb, const float* uvc, const float* uvd, int style)
{
    AddTriangleUV(a, b, c, uva, uvb, uvc, style);
    AddTriangleUV(a, c, d, uva, uvc, uvd, style);
}

// uv1 null: planar mapping.
void MeshObject::AddPolygon(const float* p1, const float* p2, const float* p3, const float* uv1,
                            const float* uv2, const float* uv3, int style)
{
    if (NearPoints(p1, p2) || NearPoints(p2, p3) || NearPoints(p1, p3))
        return;
    float n[3];
    if (!TriangleNormal(p1, p2, p3, n))
        return;

    PointNode* corner[3] = {FindOrAddVertex(p1[0], p1[1], p1[2]), FindOrAddVertex(p2[0], p2[1], p2[2]),
                            FindOrAddVertex(p3[0], p3[1], p3[2])};
    // Apart from rounding, any corner gives the same d. A floor at z = 96 seen from above has n =
    // (0, 0, -1) and d = -96.
    PlaneNode* plane = FindOrAddPlane(n[0], n[1], n[2], VecDot(n, p1));
    PointNode* white = FindOrAddColour(255.0f, 255.0f, 255.0f);
    TexStyle* stylePointer = StylePointer(style);
    const float size = TextureSize(style);

    float mapped[3][2];
    const float* uv[3] = {uv1, uv2, uv3};
    if (!uv1) {
        // A size of 128 gives scale 2, so 128 world units cover the 256 texels. Without a known
        // size the scale is 1.
        const float scale = size > 0.0f ? 256.0f / size : 1.0f;
        const float* points[3] = {p1, p2, p3};
        for (int i = 0; i < 3; ++i) {
            PlanarUv(n, points[i], scale, mapped[i]);
            uv[i] = mapped[i];
        }
    }
    UvNode* uvNode[3] = {FindOrAddUv(uv[0][0], uv[0][1]), FindOrAddUv(uv[1][0], uv[1][1]),
                         FindOrAddUv(uv[2][0], uv[2][1])};

    // Checked together after all lookups: nodes already added stay in their lists and are freed
    // with them.
    if (!corner[0] || !corner[1] || !corner[2] || !plane || !white || !uvNode[0] || !uvNode[1] || !uvNode[2])
        return;
    MeshPolygon* polygon = new (std::nothrow) MeshPolygon{};
    if (!polygon)
        return;
    for (int i = 0; i < 3; ++i) {
        polygon->vertex[i] = corner[i];
        polygon->colour[i] = white;
        polygon->uv[i] = uvNode[i];
    }
    polygon->plane = plane;
    polygon->style = stylePointer;
    Prepend(polygons, polygon);
}

void MeshObject::ComputeCentroid()
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    // This counts nodes, not triangle corners: a quad's corners a and c weigh no more than b and
    // d, although both triangles use them.
    for (vertices.cursor = vertices.head; vertices.cursor; vertices.cursor = vertices.cursor->next) {
        sum[0] += vertices.cursor->x;
        sum[1] += vertices.cursor->y;
        sum[2] += vertices.cursor->z;
        ++count;
    }
    if (count == 0) {
        VecSet(centroid, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float inverse = 1.0f / static_cast<float>(count);
    VecSet(centroid, sum[0] * inverse, sum[1] * inverse, sum[2] * inverse);
}

void MeshObject::ReleasePolygons()
{
    ReleaseList(polygons);
}

void MeshObject::ReleasePoints(MeshList<PointNode>& list)
{
    ReleaseList(list);
}

void MeshObject::ReleasePlanes()
{
    ReleaseList(planes);
}

void MeshObject::ReleaseTexCoords()
{
    ReleaseList(texCoords);
}
