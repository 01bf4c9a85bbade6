// The objects of play: rolling balls, their shadows and rings, markers,
// flags and explosion pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ball.h"
#include "game/ball_controller.h"
#include "game/effects.h"
#include "game/markers.h"
#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"
#include "tests/support/fake_renderer.h"

namespace {

// Each test starts with a ball, its shadow and three rings, all centred on (32, 32) and joined to
// one controller, so a single move carries all five.
class Objects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectRegistry::Reset();
        ball.Build(32.0f, 32.0f, 10);
        shadow.Build(32.0f, 32.0f);
        controller.SetBall(&ball);
        controller.SetShadow(&shadow);
        const int axes[3] = {2, 1, 0};
        for (int i = 0; i < 3; ++i) {
            rings[i].Build(32.0f, 32.0f, 120.0f, axes[i], 255.0f, 255.0f, 255.0f);
            controller.SetRing(i, &rings[i]);
        }
    }

    // Returns the mesh's own vertex node, not a copy, so a test can keep the pointer and follow
    // that point as the ball rolls. Among equally high vertices the first in the list wins.
    PointNode* Highest(MeshObject& mesh)
    {
        PointNode* best = mesh.vertices.head;
        for (PointNode* v = mesh.vertices.head; v; v = v->next)
            if (v->z > best->z)
                best = v;
        return best;
    }

    // Declared before the meshes, so it is constructed before them and destroyed after them.
    FakeRenderer fake{false};
    Ball ball;
    BallShadow shadow;
    RageRing rings[3];
    BallController controller;
};

TEST_F(Objects, ABallHasTwoHundredTwentyFourTrianglesAroundItsCentre)
{
    int count = 0;
    for (MeshPolygon* p = ball.polygons.head; p; p = p->next)
        ++count;
    EXPECT_EQ(count, 224);
    EXPECT_NEAR(ball.Centroid()[0], 32.0f, 1e-3f);
    EXPECT_NEAR(ball.Centroid()[1], 32.0f, 1e-3f);
    EXPECT_NEAR(ball.Centroid()[2], 120.0f, 1e-3f);
    // The centre at 120 plus the ball's radius of 24.
    EXPECT_NEAR(Highest(ball)->z, 144.0f, 1e-3f);
}

TEST_F(Objects, AMoveLandsOnItsTargetWhateverTheFrames)
{
    // Each move aims at its target from where the ball really is, so no
    // error builds up over many moves of uneven frames.
    const float steps[] = {0.013f, 0.05f, 0.2f, 0.7f, 5.0f, 0.0371f, 0.19f};
    // Time and target run on through all 140 moves. Even rounds make seven moves of +64, from 32
    // to 480, and odd rounds bring the ball back, so an error left by one move would show in the
    // later ones.
    float now = 10.0f;
    float target = 32.0f;
    for (int round = 0; round < 20; ++round) {
        for (float step : steps) {
            SCOPED_TRACE(step);
            const float dx = round % 2 ? -64.0f : 64.0f;
            // The move lasts 0.2 seconds, so a step of 0.013 needs about 16 frames while a step of
            // 5.0 overshoots the end in one and must still stop on the target.
            controller.StartMove(dx, 0.0f, 0.2f, -350.0f);
            target += dx;
            ASSERT_TRUE(controller.IsMoving());
            const float x0 = ball.Centroid()[0];
            controller.Update(now);  // the move's clock starts: nothing moves yet
            EXPECT_NEAR(ball.Centroid()[0], x0, 1e-3f);
            int frames = 0;
            // The cap keeps a move that never finishes from hanging the test.
            while (controller.IsMoving() && frames < 1000) {
                now += step;
                controller.Update(now);
                ++frames;
            }
            EXPECT_NEAR(ball.Centroid()[0], target, 1e-3f);
            EXPECT_NEAR(ball.Centroid()[1], 32.0f, 1e-3f);
            EXPECT_NEAR(shadow.vertices.head->z, 97.1f, 1e-5f);
            for (const RageRing& r : rings) {
                EXPECT_NEAR(r.Centroid()[0], target, 1e-2f);
                EXPECT_NEAR(r.Centroid()[1], 32.0f, 1e-2f);
            }
        }
    }
}

TEST_F(Objects, StartMoveDuringAMoveChangesNothing)
{
    controller.StartMove(0.0f, 64.0f, 0.2f, -350.0f);
    controller.Update(1.0f);
    controller.Update(1.1f);
    // Asked for halfway through the first move, which runs from 1.0 to 1.2. Were it obeyed or
    // queued, x would leave 32 or the controller would still be moving at 1.3.
    controller.StartMove(64.0f, 0.0f, 0.2f, -350.0f);
    controller.Update(1.3f);
    EXPECT_FALSE(controller.IsMoving());
    EXPECT_NEAR(ball.Centroid()[0], 32.0f, 1e-4f);
    EXPECT_NEAR(ball.Centroid()[1], 96.0f, 1e-3f);
}

TEST_F(Objects, ACellOfRollingTurnsTheTopSeventyDegreesTowardsTheMove)
{
    PointNode* top = Highest(ball);
    // The last argument is the turning speed in degrees per second: 350 for 0.2 seconds gives the
    // 70 degrees checked below.
    controller.StartMove(64.0f, 0.0f, 0.2f, -350.0f);
    controller.Update(0.0f);
    for (int i = 1; i <= 4; ++i)
        controller.Update(0.05f * i);
    ASSERT_FALSE(controller.IsMoving());
    const float angle = 70.0f * 0.017453292f;
    // The top starts 24 straight above the centre. After 70 degrees it is about 22.6 ahead of the
    // centre and 8.2 above it.
    EXPECT_NEAR(top->x - ball.Centroid()[0], 24.0f * std::sin(angle), 0.05f);
    EXPECT_NEAR(top->z - ball.Centroid()[2], 24.0f * std::cos(angle), 0.05f);
    EXPECT_NEAR(top->y, 32.0f, 1e-3f);

    // Along y the ball turns in the y-z plane, the top again leading.
    PointNode* top2 = Highest(ball);
    // The first roll carried the old top to the side, and the vertex that is highest now need not
    // lie right above the centre, so the turn is measured from where it starts.
    const float lead = top2->y - ball.Centroid()[1];
    controller.StartMove(0.0f, 64.0f, 0.2f, -350.0f);
    controller.Update(1.0f);
    controller.Update(1.25f);
    EXPECT_FALSE(controller.IsMoving());
    EXPECT_GT(top2->y - ball.Centroid()[1], lead + 10.0f);
}

// From any direction outside it, only the ball's near half is drawn.
TEST_F(Objects, ABallShowsItsOuterSurfaceFromEverySide)
{
    Camera camera;
    Viewport viewport;
    PolygonRenderer renderer;
    viewport.Setup(640.0f, 480.0f, 85.0f);
    renderer.SetCamera(&camera);
    renderer.SetViewport(&viewport);
    ObjectRegistry::Set(CameraSlot, &camera);
    ObjectRegistry::Set(PolygonRendererSlot, &renderer);
    const float distance = 600.0f;
    // Each direction has length 1, for example 0.36 + 0.64 for the fourth, so the camera is 600
    // from the centre every time.
    const float directions[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -0.6f, 0.8f}, {0.48f, 0.6f, -0.64f}, {0, 0, 1}};
    for (const auto& d : directions) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>(d, d + 3)));
        const float* centre = ball.Centroid();
        camera.x = centre[0] + distance * d[0];
        camera.y = centre[1] + distance * d[1];
        camera.z = centre[2] + distance * d[2];
        camera.LookAt(centre);
        camera.UpdateTrig();
        // The planes are worked out from the camera, so this follows the camera's move, turn and
        // trig update.
        viewport.UpdatePlanes(camera);
        fake.calls.clear();
        fake.recording = true;
        ball.Draw();
        fake.recording = false;
        int drawn = 0;
        float depthSum = 0.0f;
        int vertexCount = 0;
        for (const RecordedCall& call : fake.calls) {
            if (call.name != "GFXDrawPolygon")
                continue;
            ++drawn;
            for (const GfxVertex& v : call.vertices) {
                // q holds one over the depth, so its inverse adds up real distances from the
                // camera.
                depthSum += 1.0f / v.q;
                ++vertexCount;
            }
        }
        // About half of the 224 triangles face the camera, and they lie
        // nearer than the ball's centre.
        EXPECT_GT(drawn, 90);
        EXPECT_LT(drawn, 134);
        ASSERT_GT(vertexCount, 0);
        // The ball spans depths of about 576 to 624. Drawing the near half averages well under
        // 590, while drawing the inside of the far half would average over 600.
        EXPECT_LT(depthSum / vertexCount, distance - 10.0f);
    }
    ObjectRegistry::Reset();
}

TEST_F(Objects, TheShadowIsAGreyDiscOnTheFloor)
{
    int count = 0;
    for (MeshPolygon* p = shadow.polygons.head; p; p = p->next) {
        ++count;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p->colour[i]->x, 64.0f);
            // This is 0.1 above the 97.0 at which a marker disc lies.
            EXPECT_NEAR(p->vertex[i]->z, 97.1f, 1e-5f);
        }
        EXPECT_EQ(p->style, fake.Style(21));
    }
    EXPECT_EQ(count, 16);
}

TEST_F(Objects, RingsKeepTheirCentreWhileTheySpin)
{
    float now = 0.0f;
    for (int i = 0; i < 50; ++i) {
        now += 0.037f;
        for (RageRing& r : rings)
            r.Update(now);
    }
    for (const RageRing& r : rings) {
        EXPECT_NEAR(r.Centroid()[0], 32.0f, 1e-3f);
        EXPECT_NEAR(r.Centroid()[2], 120.0f, 1e-3f);
        for (PointNode* v = r.vertices.head; v; v = v->next) {
            const float dx = v->x - 32.0f, dy = v->y - 32.0f, dz = v->z - 120.0f;
            // The distance to the corner of a band of radius 26 and half width 3, about 26.17. It
            // holds at any angle, so a ring that shrank or drifted as rotations add up would fail
            // here.
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), std::sqrt(26.0f * 26.0f + 9.0f), 0.01f);
        }
    }
    EXPECT_FALSE(rings[0].IsDrawEnabled());
}

TEST_F(Objects, ADiscTakenShowsItsTakenStyleAndKeepsSpinning)
{
    MarkerDisc disc;
    // The taken style comes first and the base style second: the disc shows 4 until it is taken,
    // then 5.
    disc.SetStyles(5, 4);
    disc.Build(96.0f, 160.0f);
    disc.SetCell(1, 2);
    EXPECT_TRUE(disc.IsAt(1, 2));
    EXPECT_FALSE(disc.IsAt(2, 1));
    EXPECT_EQ(disc.polygons.head->style, fake.Style(4));
    disc.Take();
    // A second take must change nothing, neither switching the style back nor clearing the taken
    // state.
    disc.Take();
    EXPECT_TRUE(disc.IsTaken());
    for (MeshPolygon* p = disc.polygons.head; p; p = p->next)
        EXPECT_EQ(p->style, fake.Style(5));
    PointNode* rim = disc.vertices.head;
    // Skips vertices at the centre, whose angle would mean nothing, and stops at the first one out
    // on the rim.
    while (std::hypot(rim->x - 96.0f, rim->y - 160.0f) < 1.0f)
        rim = rim->next;
    const float before = std::atan2(rim->y - 160.0f, rim->x - 96.0f);
    // The first update only starts the disc's clock. Counting from time zero would turn it 90
    // degrees by the next update instead of 45.
    disc.Update(1.0f);
    disc.Update(2.0f);  // one second: 45 degrees counter-clockwise
    const float after = std::atan2(rim->y - 160.0f, rim->x - 96.0f);
    // atan2 jumps from 180 to -180 degrees, so a turn from 170 to 215 reads as -145 - 170 = -315.
    // The remainder brings that back to 45.
    EXPECT_NEAR(std::remainder(after - before, 2.0f * 3.14159265f), 45.0f * 0.017453292f, 1e-4f);
    EXPECT_NEAR(std::hypot(rim->x - 96.0f, rim->y - 160.0f), 31.0f, 1e-3f);
    EXPECT_EQ(rim->z, 97.0f);
}

TEST_F(Objects, AFlagWavesFromItsPoleOnly)
{
    Flag flag;
    flag.Build(128.0f, 192.0f);
    float most = 0.0f;
    for (float now = 0.0f; now < 3.0f; now += 0.01f) {
        flag.Update(now);
        for (PointNode* v = flag.vertices.head; v; v = v->next) {
            const float swing = std::fabs(v->y - 192.0f);
            // Vertices on the pole are compared exactly, since they must not move at all.
            if (v->x == 128.0f) {
                EXPECT_EQ(v->y, 192.0f);
            }
            EXPECT_LE(swing, 13.44f + 1e-3f);
            most = std::max(most, swing);
        }
    }
    // Guards against a flag that hardly moves, which would pass the upper limit above.
    EXPECT_GT(most, 13.0f);
}

TEST_F(Objects, AFragmentFallsBelowTheFloorAndStops)
{
    ExplosionFragment piece;
    const float a[3] = {0, 0, 24}, b[3] = {10, 0, 20}, c[3] = {0, 10, 20};
    piece.AddTriangle(a, b, c, 12);
    const float centre[3] = {200.0f, 300.0f, 120.0f};
    piece.Translate(centre);
    piece.SetStart(centre);
    piece.SetVelocity(100.0f, 0.0f, 100.0f);
    // The first update sets the start time, so the piece is still at its start whatever the clock
    // reads.
    piece.Update(5.0f);
    EXPECT_EQ(piece.Position()[0], 200.0f);
    EXPECT_EQ(piece.Position()[2], 120.0f);
    float now = 5.0f;
    while (!piece.IsDone() && now < 10.0f) {
        now += 0.01f;
        piece.Update(now);
    }
    // From height 120 to -30 the piece drops 150 under a pull of 1000, so 500t² - 100t - 150 = 0
    // and t is about 0.657 seconds. The tolerance allows for one frame of 0.01.
    EXPECT_NEAR(now - 5.0f, (100.0f + std::sqrt(100.0f * 100.0f + 300000.0f)) / 1000.0f, 0.011f);
    const float stopped = piece.Position()[0];
    // A finished piece ignores later updates; otherwise x would move on by 100 in this second.
    piece.Update(now + 1.0f);
    EXPECT_EQ(piece.Position()[0], stopped);
    const int drawn = fake.polygons;
    // Once done, the piece must send no more polygons to the renderer.
    piece.Draw();
    EXPECT_EQ(fake.polygons, drawn);
}

}  // namespace
