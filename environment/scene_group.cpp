#include "environment/scene_group.h"

#include <new>

#include "environment/ground_plane.h"
#include "environment/plateau.h"
#include "environment/sky_box.h"
#include "environment/water_bed.h"
#include "environment/water_surface.h"
#include "scene/renderer_functions.h"

namespace {

struct SkySet {
    int styles[5];  // walls y = 255, x = 255, y = 1, x = 1, ceiling
    int clearColour;
};

constexpr SkySet kSkySets[SceneGroup::kSkySetCount] = {
    {{15, 16, 17, 18, 19}, 0xBAD6F2},
    {{22, 23, 24, 25, 26}, 0x515262},
    {{28, 29, 30, 31, 32}, 0x49525A},
    {{34, 35, 36, 37, 38}, 0xDBB596},
};

constexpr int kWaterBedStyle = 1;
constexpr int kWaterSurfaceStyle = 20;
// Ground types 1 to 3: desert, lunar, grass.
constexpr int kGroundStyles[SceneGroup::kGroundTypeCount] = {0, 27, 33, 39};

constexpr int kSkyPriority = 200;
constexpr int kBoardPriority = 201;
constexpr int kGroundPriority = 201;
constexpr int kWaterBedPriority = 202;
constexpr int kWaterSurfacePriority = 203;

}  // namespace

SceneGroup::SceneGroup()
{
    SetEnabled(false, true);
}

int SceneGroup::SkyClearColour(int sky)
{
    return sky >= 0 && sky < kSkySetCount ? kSkySets[sky].clearColour : 0;
}

// Inserts a freshly made object; one that could not be made, or not be
// inserted, is left out.
template <typename T, typename... Args>
static void AddObject(TaskList& list, int priority, Args... args)
{
    T* object = new (std::nothrow) T(args...);
    if (!object)
        return;
    object->SetPriority(priority);
    if (!list.Insert(object))
        delete object;
}

void SceneGroup::SelectEnvironment(int ground, int sky)
{
    environment.Clear();
    AddObject<Plateau>(environment, kBoardPriority);

    if (sky >= 0 && sky < kSkySetCount) {
        const SkySet& set = kSkySets[sky];
        AddObject<SkyBox>(environment, kSkyPriority, set.styles[0], set.styles[1], set.styles[2], set.styles[3],
                          set.styles[4]);
        gfx.GFXSetClearColor(set.clearColour);
    }

    if (ground == 0) {
        AddObject<WaterBed>(environment, kWaterBedPriority, kWaterBedStyle);
        AddObject<WaterSurface>(environment, kWaterSurfacePriority, kWaterSurfaceStyle);
    } else if (ground > 0 && ground < kGroundTypeCount) {
        AddObject<GroundPlane>(environment, kGroundPriority, kGroundStyles[ground]);
    }
}

void SceneGroup::Update(double now)
{
    environment.Run(now);
}
