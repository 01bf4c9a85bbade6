// Meshes: shared records, planes and facing, planar mapping, degenerate
// input, list order, centroid.
#include <gtest/gtest.h>

#include "scene/mesh_object.h"
#include "tests/support/fake_renderer.h"

namespace {

// Builds small meshes from hand-written corners and reads back the linked lists that MeshObject
// fills. Polygons point to vertex, colour, texture coordinate and plane records, which triangles
// share when their values agree. New records go to the head of their list, so the tests find the
// latest triangle at polygons.head and the one before it at next. The fake renderer supplies the
// style records and texture sizes, and a texture size has to be set before the triangle that uses
// it is added.
class Mesh : public ::testing::Test {
protected:
    FakeRenderer fake;
};

// Works for any of the mesh's lists by following next from the head; an empty list gives 0. The
// prev links are not looked at.
template <typename Node>
int Count(const MeshList<Node>& list)
{
    int n = 0;
    for (const Node* node = list.head; node; node = node->next)
        ++n;
    return n;
}

TEST_F(Mesh, CornersWithinTheToleranceShareOneVertex)
{
    MeshObject mesh;
    const float a[3] = {0, 0, 0}, b[3] = {0, 10, 0}, c[3] = {10, 10, 0};
    mesh.AddTriangle(a, b, c, 2);
    ASSERT_EQ(Count(mesh.vertices), 3);

    // Each axis is off by only 0.0005, so nearA resolves to the record of a, and c is found again
    // as well.
    const float nearA[3] = {0.0005f, -0.0005f, 0.0005f}, d[3] = {10, 0, 0};
    mesh.AddTriangle(nearA, c, d, 2);
    EXPECT_EQ(Count(mesh.vertices), 4);  // only d is new
    EXPECT_EQ(mesh.polygons.head->vertex[0], mesh.polygons.head->next->vertex[0]);
    EXPECT_EQ(mesh.polygons.head->vertex[0]->x, 0.0f);  // the first record stays

    // An offset of 0.002 on one axis is already too far, so a fifth record appears although it
    // lies close to a.
    const float farA[3] = {0.002f, 0, 0};
    mesh.AddTriangle(farA, c, d, 2);
    EXPECT_EQ(Count(mesh.vertices), 5);
}

TEST_F(Mesh, RecordsAreSharedAndAnEditMovesEveryTriangle)
{
    MeshObject mesh;
    const float a[3] = {0, 0, 0}, b[3] = {0, 64, 0}, c[3] = {64, 64, 0}, d[3] = {64, 0, 0};
    // The quad is split along a-c into (a, b, c) and (a, c, d). Its six corner references need
    // only four vertices, and since both halves lie in z = 0 and start white, one plane and one
    // colour serve both.
    mesh.AddQuad(a, b, c, d, 2);
    EXPECT_EQ(Count(mesh.polygons), 2);
    EXPECT_EQ(Count(mesh.vertices), 4);
    EXPECT_EQ(Count(mesh.planes), 1);
    EXPECT_EQ(Count(mesh.colours), 1);
    EXPECT_EQ(Count(mesh.texCoords), 4);

    // Both triangles use a and c: moving the shared node moves both.
    MeshPolygon* second = mesh.polygons.head;   // a, c, d
    MeshPolygon* first = second->next;          // a, b, c
    EXPECT_EQ(first->vertex[0], second->vertex[0]);
    EXPECT_EQ(first->vertex[2], second->vertex[1]);
    first->vertex[0]->z = 5.0f;
    EXPECT_EQ(second->vertex[0]->z, 5.0f);
    EXPECT_EQ(first->colour[0]->x, 255.0f);
    EXPECT_EQ(first->style, fake.Style(2));
}

TEST_F(Mesh, PlaneFacesTheSideFromWhichTheCornersRunClockwise)
{
    MeshObject mesh;
    // Seen from above (+z), (0,0) -> (0,10) -> (10,10) runs clockwise.
    const float a[3] = {0, 0, 96}, b[3] = {0, 10, 96}, c[3] = {10, 10, 96};
    // The edges (0, 10, 0) and (10, 0, 0) have the cross product (0, 0, -100), which gives the
    // unit normal (0, 0, -1). With a at z = 96, d is -96.
    mesh.AddTriangle(a, b, c, 2);
    const PlaneNode* plane = mesh.polygons.head->plane;
    EXPECT_FLOAT_EQ(plane->nx, 0.0f);
    EXPECT_FLOAT_EQ(plane->ny, 0.0f);
    EXPECT_FLOAT_EQ(plane->nz, -1.0f);
    EXPECT_FLOAT_EQ(plane->d, -96.0f);
    // The eye above lies on the side where n . eye <= d.
    const float eyeZ = 500.0f;
    // Here -500 <= -96 holds, so the eye sees the front. An eye below at z = 0 would give 0, which
    // is greater than -96.
    EXPECT_LE(plane->nz * eyeZ, plane->d);
}

TEST_F(Mesh, PlanarMappingFollowsTheDominantNormalComponent)
{
    // A plane facing x takes (y, z) as u and v, one facing y takes (x, z), and a floor takes (x,
    // y). The result is scaled by 256 / size, so on a 64-texel floor the corner (16, 8) becomes
    // (64, 32). The slope's normal is equally large in x and z; its second corner (0, 10, 0) maps
    // to (0, 10) and not (10, 0), so the tie goes to z.
    struct Case {
        const char* name;
        float p[3][3];
        float size;
        float uv[3][2];
    };
    const Case cases[] = {
        {"wall facing x", {{5, 0, 0}, {5, 0, 10}, {5, 20, 10}}, 256, {{0, 0}, {0, 10}, {20, 10}}},
        {"wall facing y", {{0, 7, 0}, {10, 7, 0}, {10, 7, 30}}, 256, {{0, 0}, {10, 0}, {10, 30}}},
        {"floor", {{0, 0, 3}, {0, 10, 3}, {20, 10, 3}}, 256, {{0, 0}, {0, 10}, {20, 10}}},
        {"slope x-z tie", {{0, 0, 0}, {0, 10, 0}, {10, 10, 10}}, 256, {{0, 0}, {0, 10}, {10, 10}}},
        {"64-texel floor", {{16, 8, 0}, {16, 16, 0}, {24, 16, 0}}, 64, {{64, 32}, {64, 64}, {96, 64}}},
        {"128-texel wall", {{1, 2, 3}, {1, 2, 9}, {1, 8, 9}}, 128, {{4, 6}, {4, 18}, {16, 18}}},
    };
    for (const Case& c : cases) {
        // Set before AddTriangle, because the coordinates are worked out while the triangle is
        // being added.
        fake.textureSize[9] = c.size;
        MeshObject mesh;
        mesh.AddTriangle(c.p[0], c.p[1], c.p[2], 9);
        ASSERT_NE(mesh.polygons.head, nullptr) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(mesh.polygons.head->uv[i]->u, c.uv[i][0]) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(mesh.polygons.head->uv[i]->v, c.uv[i][1]) << c.name << " corner " << i;
        }
    }
}

TEST_F(Mesh, GivenTextureCoordinatesAreKept)
{
    MeshObject mesh;
    const float a[3] = {0, 0, 0}, b[3] = {0, 10, 0}, c[3] = {10, 10, 0};
    const float ua[2] = {1, 2}, ub[2] = {3, 4}, uc[2] = {5, 6};
    // Planar mapping at 256 texels would give (0, 0), (0, 10) and (10, 10) here, so none of the
    // values checked below could come from it.
    mesh.AddTriangleUV(a, b, c, ua, ub, uc, 3);
    const MeshPolygon* p = mesh.polygons.head;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->uv[0]->u, 1.0f);
    EXPECT_EQ(p->uv[1]->v, 4.0f);
    EXPECT_EQ(p->uv[2]->u, 5.0f);
}

TEST_F(Mesh, DegenerateTrianglesAddNothing)
{
    MeshObject mesh;
    const float a[3] = {0, 0, 0}, b[3] = {0, 64, 0}, c[3] = {64, 64, 0}, d[3] = {64, 0, 0};
    // Close enough to b to share its record, which leaves the quad's first half with two equal
    // corners and no area.
    const float nearB[3] = {0.001f, 64.0f, 0.0005f};
    // Quad with b and c within the tolerance: only (a, c, d) is added.
    mesh.AddQuad(a, b, nearB, d, 2);
    ASSERT_EQ(Count(mesh.polygons), 1);
    // The last corner is d, which identifies the survivor as the quad's second half.
    EXPECT_EQ(mesh.polygons.head->vertex[0]->x, 0.0f);
    EXPECT_EQ(mesh.polygons.head->vertex[2]->x, 64.0f);
    EXPECT_EQ(mesh.polygons.head->vertex[2]->y, 0.0f);

    // Three distinct points on one line have no plane.
    const float l1[3] = {0, 0, 0}, l2[3] = {1, 1, 1}, l3[3] = {5, 5, 5};
    // The edges (1, 1, 1) and (4, 4, 4) are parallel, so their cross product is zero and there is
    // no normal to scale to unit length.
    mesh.AddTriangle(l1, l2, l3, 2);
    EXPECT_EQ(Count(mesh.polygons), 1);
    (void)c;
}

TEST_F(Mesh, TheLastTriangleAddedComesFirst)
{
    MeshObject mesh;
    const float a[3] = {0, 0, 0}, b[3] = {0, 10, 0}, c[3] = {10, 10, 0}, d[3] = {10, 0, 0};
    // The two triangles get different styles so that their places in the list can be told apart.
    mesh.AddTriangle(a, b, c, 2);
    mesh.AddTriangle(a, c, d, 3);
    ASSERT_EQ(Count(mesh.polygons), 2);
    EXPECT_EQ(mesh.polygons.head->style, fake.Style(3));
    EXPECT_EQ(mesh.polygons.head->next->style, fake.Style(2));
    // Adding at the head must also set the old head's back link.
    EXPECT_EQ(mesh.polygons.head->next->prev, mesh.polygons.head);
    // The newest vertex record is first too.
    EXPECT_EQ(mesh.vertices.head->x, 10.0f);
    EXPECT_EQ(mesh.vertices.head->y, 0.0f);
}

TEST_F(Mesh, CentroidOfABoxIsItsCentre)
{
    MeshObject mesh;
    const float p[8][3] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0},
                           {0, 0, 30}, {10, 0, 30}, {10, 20, 30}, {0, 20, 30}};
    // Four of the six faces are enough: together they touch all eight corners, and sharing keeps
    // the vertex list at eight. On each axis four corners lie at 0 and four at the far side, so
    // the mean is half of 10, 20 and 30.
    mesh.AddQuad(p[0], p[1], p[2], p[3], 2);
    mesh.AddQuad(p[4], p[7], p[6], p[5], 2);
    mesh.AddQuad(p[0], p[4], p[5], p[1], 2);
    mesh.AddQuad(p[3], p[2], p[6], p[7], 2);
    ASSERT_EQ(Count(mesh.vertices), 8);
    mesh.ComputeCentroid();
    EXPECT_FLOAT_EQ(mesh.Centroid()[0], 5.0f);
    EXPECT_FLOAT_EQ(mesh.Centroid()[1], 10.0f);
    EXPECT_FLOAT_EQ(mesh.Centroid()[2], 15.0f);

    // A mesh without vertices must give zero rather than a division by a count of zero.
    MeshObject empty;
    empty.ComputeCentroid();
    EXPECT_EQ(empty.Centroid()[0], 0.0f);
}

TEST_F(Mesh, ReleaseEmptiesAListForRebuilding)
{
    MeshObject mesh;
    const float a[3] = {0, 0, 0}, b[3] = {0, 10, 0}, c[3] = {10, 10, 0};
    mesh.AddTriangle(a, b, c, 2);
    // Polygons go first because they point into the other lists.
    mesh.ReleasePolygons();
    mesh.ReleasePoints(mesh.vertices);
    mesh.ReleasePoints(mesh.colours);
    mesh.ReleasePlanes();
    mesh.ReleaseTexCoords();
    EXPECT_EQ(mesh.polygons.head, nullptr);
    EXPECT_EQ(mesh.vertices.head, nullptr);
    // Exactly three vertices after rebuilding shows that no record of the released triangle was
    // left behind or reused.
    mesh.AddTriangle(a, b, c, 2);
    EXPECT_EQ(Count(mesh.polygons), 1);
    EXPECT_EQ(Count(mesh.vertices), 3);
}

}  // namespace
