// A game world on a small level file, stepped at a fixed time step with
// real keys, as the Engine would run it: the input mode is set directly,
// the camera's approach is cut short, and the objects of play are run the
// way the HUD runs them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/input_task.h"
#include "game/ball_controller.h"
#include "game/enemy_controller.h"
#include "game/game_world.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"
#include "tests/support/fake_renderer.h"
#include "tests/support/run_vorna.h"

// A 15 x 15 grid of open floor with cells set by column and row.
struct Grid {
    std::string cells = std::string(225, '.');
    Grid& Set(int x, int y, char c)
    {
        cells[y * 15 + x] = c;
        return *this;
    }
};

inline std::string Record(const Grid& grid, int timeLimit = 60, const char* name = "Test")
{
    std::string out = std::to_string(timeLimit) + "\n" + name + "*3 0Easy*\n";
    for (int y = 0; y < 15; ++y)
        out += grid.cells.substr(y * 15, 15) + "\n";
    return out;
}

inline std::string LevelFile(const std::vector<Grid>& grids, int timeLimit = 60)
{
    std::string out = std::to_string(grids.size()) + "\n";
    for (const Grid& g : grids)
        out += Record(g, timeLimit);
    return out;
}

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override
    {
        InstallKeyboardHook();
        ObjectRegistry::Reset();
        dir = MakeTempDir("game");
        viewport.Setup(640.0f, 480.0f, 85.0f);
        renderer.SetCamera(&camera);
        renderer.SetViewport(&viewport);
        ObjectRegistry::Set(CameraSlot, &camera);
        ObjectRegistry::Set(ViewportSlot, &viewport);
        ObjectRegistry::Set(PolygonRendererSlot, &renderer);
        input = std::make_unique<InputTask>();
        ObjectRegistry::Set(InputTaskSlot, input.get());
    }

    void TearDown() override
    {
        world.reset();
        ObjectRegistry::Reset();
        ResetKeyState();
        RemoveKeyboardHook();
        RemoveTree(dir);
    }

    // Writes the level file and makes the world that reads it.
    void MakeWorld(const std::string& levelText)
    {
        path = dir + "/ldata.txt";
        WriteTextFile(path, levelText);
        world = std::make_unique<GameWorld>(path.c_str());
        world->SetFrontEnd(&input->state());
        ObjectRegistry::Set(GameWorldSlot, world.get());
    }

    // One frame: the world's rules, the camera's part, the objects of play.
    void Frame()
    {
        now += kStep;
        world->Update(now);
        if (world->state() == LevelStart)
            world->SetState(Playing);
        if (input->mode() == InGame || input->mode() == QuitQuestion)
            world->RunObjects(now);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds (true) or `limit` frames have run (false).
    template <typename Condition>
    bool RunUntil(Condition done, int limit = 5000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

    void Press(int key) { KeyboardEvent(key, true); }
    void Release(int key) { KeyboardEvent(key, false); }

    // Starts a game on the level file: intro, a key, play.
    void StartPlaying()
    {
        input->SetMode(InGame);
        Frame();
        ASSERT_EQ(world->state(), LevelIntro);
        Press(Vk::Space);
        Frame();
        Release(Vk::Space);
        ASSERT_EQ(world->state(), Playing);
    }

    // Rolls the player's ball one cell with `key` and waits until it rests.
    void Roll(int key)
    {
        Press(key);
        Frame();
        Release(key);
        RunUntil([&] { return !world->player() || !world->player()->IsMoving(); });
        Frame();  // the cell is judged on the first frame at rest
    }

    int EnemyCount() const { return static_cast<int>(world->enemyList().size()); }

    FakeRenderer fake{false};
    std::string dir;
    std::string path;
    double now = 1.0;
    Camera camera;
    Viewport viewport;
    PolygonRenderer renderer;
    std::unique_ptr<InputTask> input;
    std::unique_ptr<GameWorld> world;
};
