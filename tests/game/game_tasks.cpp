/*
 * Sets up one complete game on the shared registry. The constructor empties the registry, enters
 * the camera, viewport and renderer, then builds the tasks, registers four of the five and queues
 * them all with fixed priorities. World and camera task both take the address of the input task's
 * state, so the input task is built first and must live as long as they do.
 */
#include "tests/game/game_tasks.h"

#include <utility>

#include "app/saved/score_table.h"
#include "environment/scene_group.h"
#include "frontend/hud_task.h"
#include "game/camera_task.h"
#include "kernel/object_registry.h"
#include "scene/screen_rect.h"

namespace {
void NoQuit() {}
}  // namespace

GameTasks::GameTasks(const std::string& levelFile)
{
    ObjectRegistry::Reset();
    SetScreenRect(0.0f, 0.0f, 639.0f, 479.0f);
    viewport.Setup(640.0f, 480.0f, 85.0f);
    renderer.SetCamera(&camera);
    renderer.SetViewport(&viewport);
    ObjectRegistry::Set(CameraSlot, &camera);
    ObjectRegistry::Set(ViewportSlot, &viewport);
    ObjectRegistry::Set(PolygonRendererSlot, &renderer);

    input = new InputTask;
    input->SetQuitFunction(NoQuit);
    world = new GameWorld(levelFile.c_str());
    auto* cameraTask = new CameraTask;
    world->SetFrontEnd(&input->state());
    cameraTask->SetFrontEnd(&input->state());
    auto* scene = new SceneGroup;
    auto* hud = new HudTask(kKeptScores);
    ObjectRegistry::Set(InputTaskSlot, input);
    ObjectRegistry::Set(GameWorldSlot, world);
    ObjectRegistry::Set(CameraTaskSlot, cameraTask);
    ObjectRegistry::Set(SceneGroupSlot, scene);
    const std::pair<Task*, int> order[] = {{input, 100}, {world, 101}, {cameraTask, 102}, {scene, 200}, {hud, 210}};
    for (const auto& [task, priority] : order) {
        task->SetPriority(priority);
        tasks.Insert(task);
    }
}

GameTasks::~GameTasks()
{
    // The tasks go first, while the registry and the camera, viewport and renderer are still
    // there.
    tasks.Clear();
    ObjectRegistry::Reset();
}
