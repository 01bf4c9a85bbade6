// Prints how fast the scene code loads, clips, projects and submits the
// triangles of each environment during the attract flight. The renderer
// table only counts what reaches it, so the figure is the game's own cost.
#include <chrono>
#include <cstdio>

#include "environment/scene_group.h"
#include "game/camera_task.h"
#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/renderer_functions.h"
#include "scene/viewport.h"

namespace {

TexStyle styles[40];
long polygonsDrawn = 0;
long verticesDrawn = 0;

// Indices 0 to 39 give an entry and others give null, so a style number of 40 or more needs a
// larger table.
TexStyle* GetTexStyle(int style) { return style >= 0 && style < 40 ? &styles[style] : nullptr; }
float GetTexSize(int) { return 256.0f; }
bool UseTexStylePtr(TexStyle*) { return true; }
void DrawPolygon(GfxVertex*, int count)
{
    ++polygonsDrawn;
    verticesDrawn += count;
}
void Nothing() {}
void SetClearColor(int) {}

}  // namespace

int main()
{
    // Filled before the first SelectEnvironment, which already calls GFXSetClearColor through this
    // table for sky 0.
    gfx.GFXGetTexStyle = GetTexStyle;
    gfx.GFXGetTexSize = GetTexSize;
    gfx.GFXUseTexStylePtr = UseTexStylePtr;
    gfx.GFXDrawPolygon = DrawPolygon;
    gfx.GFXFoggingOn = Nothing;
    gfx.GFXFoggingOff = Nothing;
    gfx.GFXSetClearColor = SetClearColor;

    Camera camera;
    Viewport viewport;
    PolygonRenderer renderer;
    viewport.Setup(640, 480, 85);
    renderer.SetCamera(&camera);
    renderer.SetViewport(&viewport);
    // The slots are set before a scene object is made: SkyBox reads the viewport's size in its
    // constructor, and the mesh drawing returns early without a renderer, which would leave board
    // and ground out of the figures.
    ObjectRegistry::Set(CameraSlot, &camera);
    ObjectRegistry::Set(ViewportSlot, &viewport);
    ObjectRegistry::Set(PolygonRendererSlot, &renderer);

    const int frames = 20000;
    std::printf("environment  frames  polygons/frame  vertices/polygon  us/frame\n");
    for (int ground = 0; ground < 4; ++ground) {
        SceneGroup group;
        group.SelectEnvironment(ground, 0);
        CameraTask task;
        ObjectRegistry::Set(CameraTaskSlot, &task);
        polygonsDrawn = 0;
        verticesDrawn = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame) {
            // Simulated time, not the clock: it starts at 0 for each ground and ends at 19999 *
            // 0.02 = 399.98, however fast the frames run.
            const float now = frame * 0.02f;
            // The camera task runs first, so the environment is drawn from this frame's view.
            task.Update(now);
            group.Update(now);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Two seconds over 20000 frames print as 100 us/frame; the vertex average falls back to 0
        // when nothing was drawn.
        std::printf("ground %d     %6d  %14.1f  %16.2f  %8.2f\n", ground, frames,
                    static_cast<double>(polygonsDrawn) / frames,
                    polygonsDrawn ? static_cast<double>(verticesDrawn) / polygonsDrawn : 0.0,
                    seconds * 1e6 / frames);
    }
    ObjectRegistry::Reset();
    return 0;
}
