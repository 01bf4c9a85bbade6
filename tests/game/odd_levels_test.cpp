// The real game tasks (input, world, camera, scene group, HUD) playing
// generated levels that no designer would make: no start cell or several,
// no pen or too many, walls everywhere, a clock of zero or of years, ground
// types and sky sets out of range, names of odd bytes. Random keys for many
// frames: nothing may crash or hang, and what reaches the renderer stays
// finite and inside the style table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "frontend/input_task.h"
#include "game/game_world.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"
#include "scene/renderer_functions.h"
#include "tests/game/game_tasks.h"
#include "tests/support/fake_renderer.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

// What the game hands the renderer, checked on the way to the fake.
struct RendererChecks {
    long polygons = 0;
    long badVertices = 0;
    long badCounts = 0;
    long badStyles = 0;
};
RendererChecks checks;
GFXDrawPolygonFn fakeDrawPolygon = nullptr;
GFXDrawLineFn fakeDrawLine = nullptr;
GFXUseTexStyleFn fakeUseTexStyle = nullptr;

bool Finite(const GfxVertex& v)
{
    for (float f : {v.x, v.y, v.q, v.r, v.g, v.b, v.a, v.u, v.v})
        if (!std::isfinite(f))
            return false;
    return true;
}

void CheckedDrawPolygon(GfxVertex* vertices, int count)
{
    ++checks.polygons;
    if (count == 0 || std::abs(count) > 64 || !vertices) {
        ++checks.badCounts;
    } else {
        for (int i = 0; i < std::abs(count); ++i)
            if (!Finite(vertices[i]))
                ++checks.badVertices;
    }
    fakeDrawPolygon(vertices, count);
}

void CheckedDrawLine(GfxVertex* a, GfxVertex* b)
{
    if (!a || !b || !Finite(*a) || !Finite(*b))
        ++checks.badVertices;
    fakeDrawLine(a, b);
}

bool CheckedUseTexStyle(int style)
{
    if (style < 0 || style >= 40)
        ++checks.badStyles;
    return fakeUseTexStyle(style);
}

// Over the fake renderer already installed.
void InstallCheckingRenderer()
{
    fakeDrawPolygon = gfx.GFXDrawPolygon;
    fakeDrawLine = gfx.GFXDrawLine;
    fakeUseTexStyle = gfx.GFXUseTexStyle;
    gfx.GFXDrawPolygon = CheckedDrawPolygon;
    gfx.GFXDrawLine = CheckedDrawLine;
    gfx.GFXUseTexStyle = CheckedUseTexStyle;
    checks = {};
}


// One level record of the kind named by `kind`, random otherwise.
std::string OddLevel(TestRandom& random, int kind)
{
    std::string grid(225, '.');
    const char cells[] = {'0', '1', '2', '3', '4', '5', 'X', '.', 'q', '\x80', '\xff', '0', '0', '1'};
    for (char& c : grid)
        c = random.OneIn(3) ? cells[random.Below(std::size(cells))] : '.';
    auto place = [&](char c, int n) {
        for (int i = 0; i < n; ++i)
            grid[random.Below(225)] = c;
    };
    for (char& c : grid)
        if (c == 'X' || c == '5')
            c = '.';
    switch (kind % 8) {
    case 0: place('X', 1); place('5', 1); break;                   // playable, crowded
    case 1: place('5', 3); break;                                   // no start
    case 2: place('X', 3); place('5', 2); break;                    // several starts
    case 3: place('X', 1); break;                                   // no pen
    case 4: place('X', 1); place('5', 40); break;                   // more pens than spawn slots
    case 5:                                                         // walled in, tags everywhere
        for (char& c : grid)
            c = random.OneIn(2) ? '0' : '1';
        grid[112] = 'X';
        grid[0] = '5';
        break;
    case 6:                                                         // every tag blue, pens around
        for (char& c : grid)
            c = '3';
        grid[112] = 'X';
        for (int i : {0, 14, 210, 224, 7, 217})
            grid[static_cast<size_t>(i)] = '5';
        break;
    default: place('X', 1); place('5', 16); break;                  // exactly the spawn limit
    }
    const int limits[] = {0, 1, -5, 3, 60, 2147483647, -2147483647};
    const int envs[] = {0, 1, 2, 3, -1, 4, 99, -2147483647, 2147483647};
    std::string name;
    for (size_t i = 0, n = random.Below(31); i < n; ++i)
        name.push_back(static_cast<char>(random.OneIn(3) ? 0x80 | random.Next() : 'a' + random.Below(26)));
    for (char& c : name)
        if (c == '*' || c == '\0')
            c = '?';
    return std::to_string(limits[random.Below(std::size(limits))]) + " " + name + "*" +
           std::to_string(envs[random.Below(std::size(envs))]) + " " + std::to_string(envs[random.Below(std::size(envs))]) +
           " Odd~`@#*\n" + grid + "\n";
}

TEST(OddLevels, RandomPlayOnUnplayableAndExtremeLevels)
{
    FakeRenderer fake(false);
    InstallCheckingRenderer();
    InstallKeyboardHook();
    const std::string dir = MakeTempDir("odd-levels");
    const std::string levelFile = dir + "/ldata.txt";
    TestRandom random(0x6f6464);
    constexpr int kLevels = 24;
    std::string text = std::to_string(kLevels) + "\n";
    for (int i = 0; i < kLevels; ++i)
        text += OddLevel(random, i);
    WriteTextFile(levelFile, text);
    {
        GameTasks game(levelFile);
        GameWorld* world = game.world;
        ASSERT_EQ(world->levelCount(), kLevels);

        const int keys[] = {Vk::Left, Vk::Right, Vk::Up, Vk::Down, Vk::Left, Vk::Right, Vk::Up, Vk::Down,
                            Vk::Enter, Vk::Space, Vk::Enter, Vk::Escape, 'N', 'Y', Vk::Tab};
        std::srand(7);
#ifdef __SANITIZE_ADDRESS__
        const int frames = 4000;
#else
        const int frames = 20000;
#endif
        float now = 0.0f;
        int levelStarts = 0;
        GameState previous = LoadLevel;
        for (int frame = 0; frame < frames; ++frame) {
            if (random.OneIn(5))
                KeyboardEvent(keys[random.Below(std::size(keys))], !random.OneIn(3));
            if (world->state() == LoadLevel)
                world->SetLevelIndex(static_cast<int>(random.Below(kLevels)));
            now += 0.02f;
            game.Run(now);
            if (world->state() != previous && world->state() == LevelIntro)
                ++levelStarts;
            previous = world->state();
        }
        EXPECT_GT(levelStarts, 10) << "the random keys should start many levels";
    }
    EXPECT_GT(checks.polygons, 1000);
    EXPECT_EQ(checks.badVertices, 0);
    EXPECT_EQ(checks.badCounts, 0);
    EXPECT_EQ(checks.badStyles, 0);
    ObjectRegistry::Reset();
    RemoveKeyboardHook();
    RemoveTree(dir);
}

}  // namespace
