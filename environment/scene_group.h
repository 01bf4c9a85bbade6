// SceneGroup: the task that owns the environment of the current level (sky
// box, board, ground or water) in a task list of its own and runs that list
// from its update, so the whole environment sits at one priority (200) of
// the top-level list. Registered in slot SceneGroupSlot; never drawn itself.
#pragma once

#include "kernel/task.h"
#include "kernel/task_list.h"

class SceneGroup : public Task {
public:
    // Ground types 0..3 (the sky sets are those of the texture catalogue).
    static constexpr int kGroundTypeCount = 4;

    // Empty environment; update on, draw off.
    SceneGroup();

    // Replaces the whole environment: the board, the sky box of `sky` (and
    // its clear and fog colour) and the ground of `ground` (0 water, 1
    // desert, 2 lunar, 3 grass). A sky outside 0..3 adds no sky box and
    // keeps the clear colour; a ground outside 0..3 adds no ground.
    void SelectEnvironment(int ground, int sky);

    // Runs the environment: each object's update then draw, by priority.
    void Update(double now) override;

    // The clear colour 0xRRGGBB of a sky set 0..3.
    static int SkyClearColour(int sky);

    TaskList environment;
};
