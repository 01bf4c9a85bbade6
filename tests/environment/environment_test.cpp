// The environment objects and their selection, drawn through the real
// camera, viewport and polygon renderer into a fake renderer table.
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environment/ground_plane.h"
#include "environment/plateau.h"
#include "environment/scene_group.h"
#include "environment/sky_box.h"
#include "environment/wall_block.h"
#include "environment/water_bed.h"
#include "environment/water_surface.h"
#include "game/camera_task.h"
#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"
#include "tests/support/fake_renderer.h"

namespace {

// Follows the next links from head to the end, so an empty list gives 0. It counts nodes, so a
// corner or texture coordinate shared by several triangles counts once.
template <typename Node>
int Count(const MeshList<Node>& list)
{
    int n = 0;
    for (const Node* node = list.head; node; node = node->next)
        ++n;
    return n;
}

// The tests build environment objects without handing them a camera, viewport or renderer, so
// these must be wired up and registered before a test body runs. The fake records what reaches the
// renderer table, and the tests judge an object by its lists and by that record.
class Environment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectRegistry::Reset();
        viewport.Setup(640, 480, 85);
        renderer.SetCamera(&camera);
        renderer.SetViewport(&viewport);
        ObjectRegistry::Set(CameraSlot, &camera);
        ObjectRegistry::Set(ViewportSlot, &viewport);
        ObjectRegistry::Set(PolygonRendererSlot, &renderer);
        // The attract flight's first view: the board, the ground and the sky.
        CameraTask task;
        // Sets the camera's pose for time 0; Look() has to follow, since the trig values and view
        // planes derive from that pose.
        task.FlyAttract(camera, 0.0f);
        Look();
    }
    // The registry was given the addresses of this fixture's members, which die with the test, so
    // it is emptied before the next one.
    void TearDown() override { ObjectRegistry::Reset(); }

    // Call after changing the camera's angles: the trig comes first, then the planes for the new
    // view. The tests that draw a SkyBox by itself change the heading without this call and still
    // expect the picture to follow.
    void Look()
    {
        camera.UpdateTrig();
        viewport.UpdatePlanes(camera);
    }

    // Which object a style belongs to.
    static std::string Owner(int style)
    {
        // Four sky sets of five styles each. The numbers skipped between them belong to the water
        // surface (20) and the grounds (27, 33), with 39 after the last set.
        if ((style >= 15 && style <= 19) || (style >= 22 && style <= 26) || (style >= 28 && style <= 32) ||
            (style >= 34 && style <= 38))
            return "sky";
        if (style == 2 || style == 3)
            return "board";
        if (style == 1)
            return "water bed";
        if (style == 20)
            return "water surface";
        if (style == 27 || style == 33 || style == 39)
            return "ground " + std::to_string(style);
        // A style not listed keeps its number in the name, so an unexpected polygon shows up in
        // the order comparison instead of passing as part of a known object.
        return "style " + std::to_string(style);
    }

    // The owners of the drawn polygons in drawing order, runs merged.
    std::vector<std::string> DrawOrder() const
    {
        std::vector<std::string> order;
        for (const DrawnPolygon& p : fake.Polygons()) {
            const std::string owner = Owner(p.style);
            // Only neighbouring repeats merge: styles 15, 16, 2, 3, 1 give sky, board, water bed.
            // An owner drawn again after another one appears twice, so the comparisons also catch
            // interleaved drawing.
            if (order.empty() || order.back() != owner)
                order.push_back(owner);
        }
        return order;
    }

    FakeRenderer fake;
    Camera camera;
    Viewport viewport;
    PolygonRenderer renderer;
};

TEST_F(Environment, WaterEnvironmentDrawsSkyBoardBedSurface)
{
    SceneGroup group;
    // The group takes part in updates, not in drawing: its Update() is what draws the environment,
    // which is why these tests never call Draw() on it.
    EXPECT_TRUE(group.IsUpdateEnabled());
    EXPECT_FALSE(group.IsDrawEnabled());
    group.SelectEnvironment(0, 0);
    // The same value as the fog colour the sky set tests expect for the first set, so the cleared
    // background matches the horizon.
    EXPECT_EQ(fake.clearColour, 0xBAD6F2);
    group.Update(0.0f);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"sky", "board", "water bed", "water surface"}));
    // The water is drawn in fog, the surface at half alpha.
    const std::vector<std::string> events = fake.FogAndPolygons();
    const auto firstBed = std::find(events.begin(), events.end(), "polygon 1");
    ASSERT_NE(firstBed, events.end());
    // Fog goes on directly before the first bed polygon, after the sky and the board have been
    // drawn.
    EXPECT_EQ(*(firstBed - 1), "fog on");
    EXPECT_EQ(events.back(), "fog off");
    // Two switches in the whole frame fit the two water layers, bed and surface, each turning fog
    // on for itself.
    EXPECT_EQ(std::count(events.begin(), events.end(), "fog on"), 2);
    for (const DrawnPolygon& p : fake.Polygons()) {
        if (p.style != 20)
            continue;
        for (const GfxVertex& v : p.vertices)
            EXPECT_EQ(v.a, 128.0f);
    }
}

TEST_F(Environment, GroundEnvironmentsDrawTheGroundBeforeTheBoard)
{
    // Indexed by ground value. Entry 0 is not read, because the loop starts at 1: ground 0 is the
    // water environment, tested above.
    const int groundStyle[4] = {0, 27, 33, 39};
    const int clear[4] = {0xBAD6F2, 0x515262, 0x49525A, 0xDBB596};
    for (int ground = 1; ground <= 3; ++ground) {
        for (int sky = 0; sky < 4; ++sky) {
            // The fake outlives each pass, so without this the polygons of the previous pair would
            // lead the order.
            fake.calls.clear();
            SceneGroup group;
            group.SelectEnvironment(ground, sky);
            EXPECT_EQ(fake.clearColour, clear[sky]);
            group.Update(0.0f);
            // The ground comes before the board here, while in the water environment the bed and
            // surface come after it.
            EXPECT_EQ(DrawOrder(),
                      (std::vector<std::string>{"sky", "ground " + std::to_string(groundStyle[ground]), "board"}))
                << "ground " << ground << " sky " << sky;
        }
    }
}

TEST_F(Environment, EachSkySetUsesItsFiveStyles)
{
    // The first style of each set; the next three are the other walls and first + 4 is the
    // ceiling. Set 2, for example, uses 28 to 32, with 32 as its ceiling.
    const int first[4] = {15, 22, 28, 34};
    for (int sky = 0; sky < 4; ++sky) {
        SceneGroup group;
        group.SelectEnvironment(1, sky);
        camera.pitch = -60;  // look up: walls and ceiling
        // Without this the view planes would still be those of the earlier pitch.
        Look();
        fake.calls.clear();
        group.Update(0.0f);
        std::vector<int> styles;
        for (const DrawnPolygon& p : fake.Polygons())
            if (Owner(p.style) == "sky" && std::find(styles.begin(), styles.end(), p.style) == styles.end())
                styles.push_back(p.style);
        for (int s : styles) {
            EXPECT_GE(s, first[sky]);
            EXPECT_LE(s, first[sky] + 4);
        }
        // The range checks above pass on an empty list; this one does not. The walls are not
        // required one by one, since a single view need not show all four.
        EXPECT_TRUE(std::find(styles.begin(), styles.end(), first[sky] + 4) != styles.end()) << "ceiling";
    }
}

// Valid values run from 0 to 3 for both ground and sky, so 4 is the first one past the end. Each
// bad value drops its own part and leaves the other in place.
TEST_F(Environment, OutOfRangeValuesLeaveOutTheirParts)
{
    SceneGroup group;
    group.SelectEnvironment(1, 2);
    // Fixes a known colour first, so that the next check can tell "unchanged" from "never set".
    ASSERT_EQ(fake.clearColour, 0x49525A);
    group.SelectEnvironment(2, 4);  // no sky box; the clear colour stays
    EXPECT_EQ(fake.clearColour, 0x49525A);
    group.Update(0.0f);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"ground 33", "board"}));

    fake.calls.clear();
    group.SelectEnvironment(4, 3);  // the board and the sky alone
    group.Update(0.0f);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"sky", "board"}));
}

// Goes from water to a ground and from one sky set to another, so leftovers of either kind would
// be seen.
TEST_F(Environment, SelectingAgainReplacesEverything)
{
    SceneGroup group;
    group.SelectEnvironment(0, 0);
    group.SelectEnvironment(3, 1);
    group.Update(0.0f);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"sky", "ground 39", "board"}));
    for (const DrawnPolygon& p : fake.Polygons()) {
        // The order cannot tell sky sets apart, as Owner() calls them all "sky"; the style numbers
        // show that set 1 (22 to 26) replaced set 0.
        if (Owner(p.style) == "sky") {
            EXPECT_TRUE(p.style >= 22 && p.style <= 26) << p.style;
        }
    }
}

TEST_F(Environment, SkyBoxIsLoweredAfterMapping)
{
    SkyBox sky(15, 16, 17, 18, 19);
    EXPECT_TRUE(sky.IsDrawEnabled());
    EXPECT_FALSE(sky.IsUpdateEnabled());
    // Four walls and a ceiling at two triangles each make 10; the faces share the box's 8 corners.
    EXPECT_EQ(Count(sky.polygons), 10);
    EXPECT_EQ(Count(sky.vertices), 8);
    // The corners are given at z = 1 and 127 and end up two lower, at -1 and 125, which puts the
    // foot of the walls just under the eye.
    for (const PointNode* v = sky.vertices.head; v; v = v->next)
        EXPECT_TRUE(v->z == -1.0f || v->z == 125.0f) << v->z;
    // The texture coordinates still come from the corners as given: on the
    // wall y = 255 (x, z) maps to (u, v) with 1 .. 127 in v.
    float minV = 1e9f, maxV = -1e9f;
    for (const UvNode* uv = sky.texCoords.head; uv; uv = uv->next) {
        minV = std::min(minV, uv->v);
        maxV = std::max(maxV, uv->v);
    }
    EXPECT_EQ(minV, 1.0f);
    EXPECT_EQ(maxV, 255.0f);  // the ceiling maps (x, y)
    EXPECT_EQ(sky.skyViewport.halfWidth, 320.0f);
    // Follows from the 640 wide, 85 degree viewport of SetUp(): 320 / tan(42.5 degrees) = 349.219.
    EXPECT_NEAR(sky.skyViewport.focal, 349.219f, 0.001f);
}

TEST_F(Environment, SkyPictureTurnsWithTheCameraButNeverMoves)
{
    SkyBox sky(15, 16, 17, 18, 19);
    sky.Draw();
    const std::vector<DrawnPolygon> first = fake.Polygons();
    ASSERT_FALSE(first.empty());

    fake.calls.clear();
    camera.x += 5000;
    camera.y -= 3000;
    camera.z += 700;
    sky.Draw();
    const std::vector<DrawnPolygon> moved = fake.Polygons();
    ASSERT_EQ(moved.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(moved[i].count, first[i].count);
        for (int k = 0; k < first[i].count; ++k) {
            // Compared exactly, not within a tolerance: the camera's position must not enter the
            // calculation at all, and even a cancelled offset could leave rounding behind.
            EXPECT_EQ(moved[i].vertices[k].x, first[i].vertices[k].x);
            EXPECT_EQ(moved[i].vertices[k].y, first[i].vertices[k].y);
            EXPECT_EQ(moved[i].vertices[k].q, first[i].vertices[k].q);
        }
    }

    fake.calls.clear();
    camera.heading += 30;
    sky.Draw();
    const std::vector<DrawnPolygon> turned = fake.Polygons();
    // A turn can change how many polygons survive clipping, so a different count is already a
    // change. The loop runs only when the counts agree, which keeps its index valid in both lists.
    bool changed = turned.size() != first.size();
    for (size_t i = 0; !changed && i < first.size(); ++i)
        changed = turned[i].vertices[0].x != first[i].vertices[0].x;
    EXPECT_TRUE(changed);
}

TEST_F(Environment, SkyCoversTheViewAboveTheHorizon)
{
    // Looking level, the sky's polygons reach the top of the screen and
    // stop just under the middle (the walls end one unit below the eye).
    camera.pitch = 0;
    camera.roll = 0;
    for (float heading : {0.0f, 45.0f, 180.0f, 300.0f}) {
        camera.heading = heading;
        fake.calls.clear();
        SkyBox sky(15, 16, 17, 18, 19);
        sky.Draw();
        float minY = 1e9f, maxY = -1e9f;
        for (const DrawnPolygon& p : fake.Polygons())
            for (const GfxVertex& v : p.vertices) {
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
                EXPECT_GT(v.q, 0.0f);
            }
        EXPECT_NEAR(maxY, 480.0f, 0.01f) << heading;
        // Screen y grows upward, with the middle at 240. For an eye at the centre of the box, a
        // wall 127 units straight ahead puts its foot at 240 - 349.2 / 127, about 237.3. Turned by
        // 45 degrees, the depth at the screen's edge falls to about 94 and the foot to about
        // 236.3, hence the bound of 236.
        EXPECT_LT(minY, 240.0f) << heading;
        EXPECT_GT(minY, 236.0f) << heading;
    }
}

TEST_F(Environment, PlateauIsLitBoardWithRimAndSlopes)
{
    Plateau board;
    EXPECT_TRUE(board.IsDrawEnabled());
    EXPECT_FALSE(board.IsUpdateEnabled());
    EXPECT_EQ(Count(board.polygons), 18);
    int top = 0;
    // Mesh polygons hold the style as the fake hands it out, so it is compared through
    // fake.Style(); the recorded polygons further down carry the plain number.
    for (const MeshPolygon* p = board.polygons.head; p; p = p->next)
        top += p->style == fake.Style(2);
    // Two triangles make the top; the other 16 are the rim and slopes.
    EXPECT_EQ(top, 2);
    board.Draw();
    const std::vector<DrawnPolygon> drawn = fake.Polygons();
    ASSERT_FALSE(drawn.empty());
    // Lit: the top faces (0, 0, -1) and gets a factor below one.
    const float light = PolygonRenderer::LightFactor(0, 0, -1);
    for (const DrawnPolygon& p : drawn) {
        if (p.style == 2) {
            EXPECT_FLOAT_EQ(p.vertices[0].r, 255 * light);
        }
    }
    const std::vector<std::string> events = fake.FogAndPolygons();
    EXPECT_TRUE(std::find(events.begin(), events.end(), "fog on") == events.end());
}

TEST_F(Environment, WallBlockSides)
{
    WallBlock bare;
    bare.Build(96, 160, false, false, false, false);
    EXPECT_EQ(Count(bare.polygons), 2);
    for (const PointNode* v = bare.vertices.head; v; v = v->next) {
        EXPECT_EQ(v->z, 112.0f);
        // The block spans 24 units either side of its centre: 96 - 24 = 72 and 96 + 24 = 120.
        EXPECT_TRUE(v->x == 72 || v->x == 120);
    }

    WallBlock full;
    full.Build(96, 160, true, true, true, true);
    // The 2 triangles of the top plus 4 for each of the four sides.
    EXPECT_EQ(Count(full.polygons), 18);
    EXPECT_EQ(Count(full.vertices), 12);
    // Every face is seen from outside the block: an eye outside is on its
    // front side (n . eye <= d), the block's middle behind it.
    const float middle[3] = {96, 160, 104};
    for (const MeshPolygon* p = full.polygons.head; p; p = p->next) {
        const PlaneNode* n = p->plane;
        // For the top at z = 112 with normal (0, 0, -1), d is -112: the middle gives -104 + 112 =
        // 8, behind the face, while an eye at z = 200 gives -88, in front of it.
        EXPECT_GT(n->nx * middle[0] + n->ny * middle[1] + n->nz * middle[2] - n->d, 0.0f);
        EXPECT_EQ(p->style, fake.Style(14));
    }
}

TEST_F(Environment, GroundLeavesAHoleUnderTheBoard)
{
    // Set before the plane is built, because the coordinates checked below are already in its list
    // after construction.
    fake.textureSize[27] = 256;
    GroundPlane ground(27);
    EXPECT_TRUE(ground.IsDrawEnabled());
    EXPECT_TRUE(ground.IsUpdateEnabled());
    EXPECT_EQ(Count(ground.polygons), 16);
    // Is (x, y) on one of the triangles?
    auto covered = [&](float x, float y) {
        // Looks at x and y alone. A point is inside a triangle when the cross products with its
        // three edges do not differ in sign, which works for either winding; a zero, for a point
        // in line with an edge, is ignored, so borders count as covered.
        for (const MeshPolygon* p = ground.polygons.head; p; p = p->next) {
            int sign = 0;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                const PointNode* a = p->vertex[i];
                const PointNode* b = p->vertex[(i + 1) % 3];
                const float c = (b->x - a->x) * (y - a->y) - (b->y - a->y) * (x - a->x);
                const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
                if (s != 0 && sign != 0 && s != sign)
                    inside = false;
                if (s != 0)
                    sign = s;
            }
            if (inside)
                return true;
        }
        return false;
    };
    // The probes bracket the hole: its edge lies between 1000 and 1030 in x and between -10 and 20
    // in y. The last one checks that the ground reaches far out.
    EXPECT_FALSE(covered(512, 512));
    EXPECT_FALSE(covered(1000, 20));
    EXPECT_TRUE(covered(1030, 500));
    EXPECT_TRUE(covered(-10, -10));
    EXPECT_TRUE(covered(30000, -30000));
    // The texture is stretched four times: u = x / 4 at one texel a unit.
    bool found = false;
    // u = v = 8192 belongs to the ground's corner at x = y = 32768, and both numbers are exact in
    // float.
    for (const UvNode* uv = ground.texCoords.head; uv; uv = uv->next)
        found = found || (uv->u == 8192.0f && uv->v == 8192.0f);
    EXPECT_TRUE(found);
    ground.Draw();
    const std::vector<std::string> events = fake.FogAndPolygons();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "fog on");
    EXPECT_EQ(events.back(), "fog off");
}

TEST_F(Environment, WaterSurfaceDriftsSixtyFourTexelsASecond)
{
    WaterSurface surface(20);
    WaterBed bed(1);
    EXPECT_EQ(Count(surface.polygons), 8);
    EXPECT_EQ(Count(bed.polygons), 8);
    std::vector<std::pair<float, float>> before;
    for (const UvNode* uv = surface.texCoords.head; uv; uv = uv->next)
        before.emplace_back(uv->u, uv->v);
    surface.Update(10.0f);  // the first update only starts the clock
    surface.Update(10.0f);  // no time step: no change
    // Two seconds after the last update at 64 texels a second: a shift of 128 in both u and v.
    surface.Update(12.0f);
    size_t i = 0;
    for (const UvNode* uv = surface.texCoords.head; uv; uv = uv->next, ++i) {
        EXPECT_FLOAT_EQ(uv->u, before[i].first + 128.0f);
        EXPECT_FLOAT_EQ(uv->v, before[i].second + 128.0f);
    }
    // Shared coordinates move once: every triangle corner sees the same shift.
    EXPECT_EQ(Count(surface.texCoords), static_cast<int>(before.size()));
}

// Hours of drift, in frames or in one long step: every coordinate stays
// within one texture period (256 texels) past where it began, and all of
// them keep the drift's offset modulo the period, so the picture is the one
// of the unbounded drift.
TEST_F(Environment, WaterSurfaceCoordinatesStayWithinOnePeriod)
{
    // The step of 1/64 is exact in binary and adds up without error, while 1/60 gathers rounding
    // over 36000 frames. The week tests one huge step: 604800 s give 38707200 texels, exactly
    // 151200 periods.
    struct Case {
        const char* what;
        double step;
        int steps;
    } cases[] = {
        {"an hour in frames of 1/64 s", 1.0 / 64, 3600 * 64},
        {"a week in one step", 7 * 86400.0, 1},
        {"frames of 1/60 s for ten minutes", 1.0 / 60, 600 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaterSurface surface(20);
        std::vector<std::pair<float, float>> before;
        for (const UvNode* uv = surface.texCoords.head; uv; uv = uv->next)
            before.emplace_back(uv->u, uv->v);
        double now = 0.0;
        // Starts the clock at 0, so the drift below can be computed from now alone.
        surface.Update(now);
        for (int i = 0; i < c.steps; ++i) {
            now += c.step;
            surface.Update(now);
        }
        const double drift = std::fmod(64.0 * now, 256.0);
        size_t i = 0;
        for (const UvNode* uv = surface.texCoords.head; uv; uv = uv->next, ++i) {
            for (const auto& [after, start] : {std::pair{uv->u, before[i].first}, std::pair{uv->v, before[i].second}}) {
                const float moved = after - start;
                EXPECT_GE(moved, 0.0f);
                // The upper bound is inclusive because an offset just under 256, added to a start
                // coordinate, can round up to the full period in float.
                EXPECT_LE(moved, 256.0f);
                // Takes the difference to the nearest multiple of 256. The cases end on whole
                // periods, so rounding can leave the drift just under 256 while the coordinate
                // moved by about 0; a plain difference would then report nearly a whole period.
                const double off = std::remainder(moved - drift, 256.0);
                EXPECT_NEAR(off, 0.0, 1e-3) << "moved " << moved << ", drift " << drift;
            }
        }
    }
}

}  // namespace
