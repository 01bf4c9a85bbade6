// Loading, lighting, facing, clipping, projection and submission of one
// triangle at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"
#include "tests/support/fake_renderer.h"

namespace {

constexpr float kWidth = 640, kHeight = 480;

// The eye at the origin looking along +x (heading, pitch and roll 0) at
// 640 x 480 with 85 degrees.
class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewport.Setup(kWidth, kHeight, 85);
        Look();
        renderer.SetCamera(&camera);
        renderer.SetViewport(&viewport);
    }

    void Look()
    {
        camera.UpdateTrig();
        viewport.UpdatePlanes(camera);
    }

    // World point at depth 100 that projects to screen (sx, sy) for the
    // eye of SetUp.
    static void ScreenPoint(float sx, float sy, float* p, float depth = 100)
    {
        const float focal = 640 / (2 * std::tan(42.5f * 0.017453292f));
        p[0] = depth;
        p[1] = -(sx - 320) * depth / focal;
        p[2] = (sy - 240) * depth / focal;
    }

    // One triangle through LoadPolygon and the given submit.
    void Draw(const float* a, const float* b, const float* c, void (PolygonRenderer::*submit)() = &PolygonRenderer::Submit)
    {
        MeshObject mesh;
        mesh.AddTriangle(a, b, c, 9);
        ASSERT_NE(mesh.polygons.head, nullptr);
        renderer.LoadPolygon(*mesh.polygons.head);
        (renderer.*submit)();
    }

    void DrawScreen(float ax, float ay, float bx, float by, float cx, float cy,
                    void (PolygonRenderer::*submit)() = &PolygonRenderer::Submit)
    {
        float a[3], b[3], c[3];
        ScreenPoint(ax, ay, a);
        ScreenPoint(bx, by, b);
        ScreenPoint(cx, cy, c);
        Draw(a, b, c, submit);
    }

    static void ExpectOnScreen(const DrawnPolygon& p)
    {
        for (const GfxVertex& v : p.vertices) {
            EXPECT_GE(v.x, -0.01f);
            EXPECT_LE(v.x, kWidth + 0.01f);
            EXPECT_GE(v.y, -0.01f);
            EXPECT_LE(v.y, kHeight + 0.01f);
            EXPECT_GT(v.q, 0.0f);
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v));
        }
    }

    FakeRenderer fake;
    Camera camera;
    Viewport viewport;
    PolygonRenderer renderer;
};

TEST_F(Renderer, ProjectsOntoTheScreenWithQ)
{
    GfxVertex v{100, 0, 0, 0, 0, 0, 0, 3, 5};
    ASSERT_TRUE(renderer.Project(v));
    EXPECT_NEAR(v.x, 320.0f, 1e-3f);
    EXPECT_NEAR(v.y, 240.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v.q, 0.01f);
    EXPECT_FLOAT_EQ(v.u, 0.03f);  // premultiplied by q
    EXPECT_FLOAT_EQ(v.v, 0.05f);

    GfxVertex w{100, -10, 10, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(renderer.Project(w));
    EXPECT_NEAR(w.x, 354.92f, 0.01f);
    EXPECT_NEAR(w.y, 274.92f, 0.01f);
}

TEST_F(Renderer, ProjectionFollowsHeadingPitchAndRoll)
{
    camera.x = 10;
    camera.y = 20;
    camera.z = 30;
    camera.heading = 90;  // along +y
    camera.pitch = 90;    // straight down
    Look();
    GfxVertex below{10, 20, -70, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(renderer.Project(below));
    EXPECT_NEAR(below.x, 320, 1e-3);
    EXPECT_NEAR(below.y, 240, 1e-3);
    EXPECT_FLOAT_EQ(below.q, 0.01f);

    camera.pitch = 0;
    camera.roll = 90;
    Look();
    // With the picture turned a quarter, a point to the right appears above.
    GfxVertex right{20, 120, 30, 0, 0, 0, 0, 0, 0};  // 10 units right at depth 100
    ASSERT_TRUE(renderer.Project(right));
    EXPECT_NEAR(right.x, 320, 1e-3);
    EXPECT_NEAR(right.y, 240 + 10 * viewport.focal / 100, 1e-3);
}

TEST_F(Renderer, TriangleInsideIsDrawnUnchanged)
{
    // Clockwise on screen: drawn from its front.
    DrawScreen(100, 100, 200, 400, 500, 100);
    ASSERT_EQ(fake.Polygons().size(), 1u);
    const DrawnPolygon p = fake.Polygons()[0];
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.style, 9);
    EXPECT_NEAR(p.vertices[0].x, 100, 0.01);
    EXPECT_NEAR(p.vertices[0].y, 100, 0.01);
    EXPECT_NEAR(p.vertices[1].x, 200, 0.01);
    EXPECT_NEAR(p.vertices[1].y, 400, 0.01);
    EXPECT_NEAR(p.vertices[2].x, 500, 0.01);
    EXPECT_NEAR(p.vertices[2].y, 100, 0.01);
    EXPECT_EQ(p.vertices[0].r, 255.0f);
}

TEST_F(Renderer, TriangleSeenFromBehindIsDroppedUnlessTwoSided)
{
    DrawScreen(100, 100, 500, 100, 200, 400);  // anticlockwise on screen
    EXPECT_TRUE(fake.Polygons().empty());
    DrawScreen(100, 100, 500, 100, 200, 400, &PolygonRenderer::SubmitTwoSidedHalfAlpha);
    const std::vector<DrawnPolygon> drawn = fake.Polygons();
    ASSERT_EQ(drawn.size(), 1u);
    for (const GfxVertex& v : drawn[0].vertices)
        EXPECT_EQ(v.a, 128.0f);
}

TEST_F(Renderer, TriangleInThePlaneOfTheEyeIsDrawn)
{
    // A triangle whose plane holds the eye: dot(n, c) == d.
    const float a[3] = {100, -10, 0}, b[3] = {100, 10, 0}, c[3] = {0, 0, 0};
    MeshObject mesh;
    mesh.AddTriangle(a, b, c, 9);
    ASSERT_NE(mesh.polygons.head, nullptr);
    const PlaneNode* plane = mesh.polygons.head->plane;
    EXPECT_EQ(plane->d, 0.0f);
    // It is drawn (not dropped as facing away); the corner on the eye has no
    // projection and stays out of the polygon, which leaves too little here.
    renderer.LoadPolygon(*mesh.polygons.head);
    EXPECT_TRUE(renderer.Clip());

    // Lifted a little off the eye it is drawn, edge-on.
    const float c2[3] = {1, 0, 0};
    Draw(a, b, c2);
    ASSERT_EQ(fake.Polygons().size(), 1u);
    ExpectOnScreen(fake.Polygons()[0]);
}

TEST_F(Renderer, TriangleCutByOnePlaneBecomesAQuadOrStaysATriangle)
{
    // One corner beyond the right edge: two crossings replace it.
    DrawScreen(100, 100, 300, 400, 900, 100);
    const std::vector<DrawnPolygon> quad = fake.Polygons();
    ASSERT_EQ(quad.size(), 1u);
    EXPECT_EQ(quad[0].count, 4);
    ExpectOnScreen(quad[0]);
    int onEdge = 0;
    for (const GfxVertex& v : quad[0].vertices)
        onEdge += std::fabs(v.x - 640) < 0.01f;
    EXPECT_EQ(onEdge, 2);

    // Two corners beyond the right edge: still a triangle.
    fake.calls.clear();
    DrawScreen(500, 100, 700, 400, 900, 100);
    ASSERT_EQ(fake.Polygons().size(), 1u);
    EXPECT_EQ(fake.Polygons()[0].count, 3);
    ExpectOnScreen(fake.Polygons()[0]);
}

TEST_F(Renderer, ClippedCornersInterpolateColourAndTexture)
{
    MeshObject mesh;
    float a[3], b[3], c[3];
    ScreenPoint(100, 100, a);
    ScreenPoint(300, 400, b);
    ScreenPoint(900, 100, c);
    const float ua[2] = {0, 0}, ub[2] = {0, 80}, uc[2] = {160, 0};
    mesh.AddTriangleUV(a, b, c, ua, ub, uc, 9);
    renderer.LoadPolygon(*mesh.polygons.head);
    ASSERT_TRUE(renderer.Clip());
    ASSERT_EQ(renderer.count, 4);
    // The crossing on edge a-c at screen x 640 lies 540/800 of the way.
    bool found = false;
    for (int i = 0; i < renderer.count; ++i) {
        const GfxVertex& v = renderer.vertices[i];
        if (std::fabs(v.u - 160 * 540.0f / 800.0f) < 0.01f && std::fabs(v.v) < 1e-4f)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(Renderer, TriangleOutsideOnePlaneIsDroppedEvenIfItCrossesAnother)
{
    // Entirely right of the screen, crossing the top edge.
    DrawScreen(700, 100, 800, 900, 1000, 100);
    EXPECT_TRUE(fake.Polygons().empty());
    // Entirely behind the eye.
    const float a[3] = {-100, 10, -10}, b[3] = {-100, 0, 10}, c[3] = {-100, -10, -10};
    Draw(a, b, c, &PolygonRenderer::SubmitTwoSidedHalfAlpha);
    EXPECT_TRUE(fake.Polygons().empty());
}

TEST_F(Renderer, TriangleCutByAllFourPlanesKeepsItsSevenCorners)
{
    // Its three edges each cut one corner of the screen off (lower left,
    // upper left, lower right); the upper right corner lies inside.
    DrawScreen(-140, 240, 1560, 1940, 426.6667f, -326.6667f, &PolygonRenderer::SubmitTwoSidedHalfAlpha);
    ASSERT_EQ(fake.Polygons().size(), 1u);
    const DrawnPolygon p = fake.Polygons()[0];
    ASSERT_EQ(p.count, 7);
    ExpectOnScreen(p);
    // Every corner lies on a screen edge and on one of the triangle's edges
    // x + y = 100, y - x = 380, 2x - y = 1180, except the screen's upper
    // right corner, which lies inside the triangle.
    int screenCorners = 0;
    for (const GfxVertex& v : p.vertices) {
        if (std::fabs(v.x - 640) < 0.05f && std::fabs(v.y - 480) < 0.05f) {
            ++screenCorners;
            continue;
        }
        const bool screenEdge = std::fabs(v.x) < 0.05f || std::fabs(v.x - 640) < 0.05f || std::fabs(v.y) < 0.05f ||
                                std::fabs(v.y - 480) < 0.05f;
        const bool triangleEdge = std::fabs(v.x + v.y - 100) < 0.05f || std::fabs(v.y - v.x - 380) < 0.05f ||
                                  std::fabs(2 * v.x - v.y - 1180) < 0.05f;
        EXPECT_TRUE(screenEdge && triangleEdge) << v.x << ", " << v.y;
    }
    EXPECT_EQ(screenCorners, 1);
    // The polygon is convex and runs one way round.
    float sign = 0;
    for (int i = 0; i < 7; ++i) {
        const GfxVertex& a = p.vertices[i];
        const GfxVertex& b = p.vertices[(i + 1) % 7];
        const GfxVertex& c = p.vertices[(i + 2) % 7];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (sign == 0)
            sign = cross;
        EXPECT_GT(cross * sign, 0) << i;
    }
}

TEST_F(Renderer, CornerOnTheEyeIsLeftOutWithoutDividingByZero)
{
    // A triangle with one corner exactly on the eye, leaning into the view.
    const float eye[3] = {0, 0, 0}, b[3] = {100, -30, 20}, c[3] = {100, 30, 20}, d[3] = {100, 0, -20};
    for (const float* other : {c, d}) {
        fake.calls.clear();
        Draw(eye, b, other, &PolygonRenderer::SubmitTwoSidedHalfAlpha);
        for (const DrawnPolygon& p : fake.Polygons()) {
            EXPECT_GE(p.count, 3);
            ExpectOnScreen(p);
        }
    }
    GfxVertex onEye{0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_FALSE(renderer.Project(onEye));
}

TEST_F(Renderer, LightFactorRunsFromHalfToOne)
{
    const float k = static_cast<float>(1.0 / std::sqrt(1.26));
    EXPECT_NEAR(PolygonRenderer::LightFactor(-1 * k, -0.5f * k, 0.1f * k), 1.0f, 1e-6f);
    EXPECT_NEAR(PolygonRenderer::LightFactor(1 * k, 0.5f * k, -0.1f * k), 0.5f, 1e-6f);
    EXPECT_NEAR(PolygonRenderer::LightFactor(0, 0, -1), 0.75f - 0.025f * k, 1e-6f);
}

TEST_F(Renderer, LitLoadScalesEveryCornerByTheLight)
{
    MeshObject mesh;
    float a[3], b[3], c[3];
    ScreenPoint(100, 100, a);
    ScreenPoint(200, 400, b);
    ScreenPoint(500, 100, c);
    mesh.AddTriangle(a, b, c, 9);
    const PlaneNode* plane = mesh.polygons.head->plane;
    const float light = PolygonRenderer::LightFactor(plane->nx, plane->ny, plane->nz);
    renderer.LoadPolygonLit(*mesh.polygons.head);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(renderer.vertices[i].r, 255 * light);
        EXPECT_FLOAT_EQ(renderer.vertices[i].b, 255 * light);
    }
    // The stored colours stay white.
    EXPECT_EQ(mesh.polygons.head->colour[0]->x, 255.0f);
}

TEST_F(Renderer, HalfAlphaSetsAlphaAndPlainSubmitKeepsIt)
{
    DrawScreen(100, 100, 200, 400, 500, 100, &PolygonRenderer::SubmitHalfAlpha);
    ASSERT_EQ(fake.Polygons().size(), 1u);
    EXPECT_EQ(fake.Polygons()[0].vertices[2].a, 128.0f);
    renderer.vertices[0].a = 77;
    DrawScreen(100, 100, 200, 400, 500, 100);
    ASSERT_EQ(fake.Polygons().size(), 2u);
    EXPECT_EQ(fake.Polygons()[1].vertices[0].a, 77.0f);
}

}  // namespace
