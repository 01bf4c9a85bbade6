#include "environment/scene_group.h"

#include <new>

#include "environment/ground_plane.h"
#include "environment/plateau.h"
#include "environment/sky_box.h"
#include "environment/water_bed.h"
#include "environment/water_surface.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/renderer_functions.h"

namespace {

// The clear and fog colour of each sky set.
constexpr int kSkyClearColours[kSkySetCount] = {0xBAD6F2, 0x515262, 0x49525A, 0xDBB596};

// Ground type 0 is water (a bed and a translucent surface); 1 to 3 are
// desert, lunar and grass planes.
constexpr int kGroundStyles[SceneGroup::kGroundTypeCount] = {kStyleWater, kStyleDesert, kStyleLunar, kStyleGrass};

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
    return sky >= 0 && sky < kSkySetCount ? kSkyClearColours[sky] : 0;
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
        const int first = kSkySetFirstStyles[sky];
        AddObject<SkyBox>(environment, kSkyPriority, first, first + 1, first + 2, first + 3, first + 4);
        gfx.GFXSetClearColor(kSkyClearColours[sky]);
    }

    if (ground == 0) {
        AddObject<WaterBed>(environment, kWaterBedPriority, kStyleWater);
        AddObject<WaterSurface>(environment, kWaterSurfacePriority, kStyleWaterSurface);
    } else if (ground > 0 && ground < kGroundTypeCount) {
        AddObject<GroundPlane>(environment, kGroundPriority, kGroundStyles[ground]);
    }
}

void SceneGroup::Update(double now)
{
    environment.Run(now);
}
