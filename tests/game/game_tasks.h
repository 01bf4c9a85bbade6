// The game's top-level tasks as the Engine builds them (input task, game
// world, camera task, scene group, HUD, with the camera, viewport and
// polygon renderer in the registry) for tests that play many frames in one
// process over whatever renderer table `gfx` holds. 640 x 480.
#pragma once

#include <string>

#include "frontend/input_task.h"
#include "game/game_world.h"
#include "kernel/task_list.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"

class GameTasks {
public:
    // Reads the levels from `levelFile`; the menu's Quit does nothing.
    explicit GameTasks(const std::string& levelFile);
    // Deletes the tasks and empties the registry.
    ~GameTasks();
    GameTasks(const GameTasks&) = delete;
    GameTasks& operator=(const GameTasks&) = delete;

    void Run(double now) { tasks.Run(now); }

    Camera camera;
    Viewport viewport;
    PolygonRenderer renderer;
    TaskList tasks;
    InputTask* input = nullptr;
    GameWorld* world = nullptr;
};
