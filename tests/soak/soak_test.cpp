// Many frames of random keys through every level of the shipped level file,
// with the real input task, game world, camera task, scene group and HUD:
// nothing may fail, and a level built again must not hold more memory than
// the first time it was built. (bench/soak runs the same with a real
// renderer for a million frames.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <random>

#include "frontend/input_task.h"
#include "game/game_world.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"
#include "tests/support/fake_renderer.h"
#include "tests/game/game_tasks.h"
#include "tests/support/run_vorna.h"

namespace {
std::atomic<long> liveAllocations{0};
}

// Every plain allocation of the process goes through these (the array and
// no-throw forms too, so none reaches the runtime's own).
namespace {
void* CountedAllocate(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (p)
        ++liveAllocations;
    return p;
}
// The compiler cannot see that every pointer freed here came from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void CountedFree(void* p) noexcept
{
    if (p) {
        --liveAllocations;
        std::free(p);
    }
}
#pragma GCC diagnostic pop
}  // namespace

void* operator new(std::size_t size)
{
    if (void* p = CountedAllocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = CountedAllocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

namespace {


int SoakFrames()
{
    const char* text = std::getenv("VORNA_SOAK_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    // Enough for every level to be built at least twice (a start takes some
    // 500 frames of random play).
    return frames > 0 ? frames : 20000;
}

TEST(Soak, RandomKeysThroughManyLevelsKeepMemoryBoundedPerLevel)
{
    FakeRenderer fake(false);
    InstallKeyboardHook();
    const std::string levelFile = BuildPath("data/ldata.txt");
    {
        GameTasks game(levelFile);
        GameWorld* world = game.world;
        InputTask* input = game.input;
        ASSERT_GT(world->levelCount(), 10);

        std::mt19937 random(12345);
        // Mostly arrows; now and then the keys of the menus and the quit question.
        const int keys[] = {Vk::Left, Vk::Right, Vk::Up,    Vk::Down, Vk::Left,  Vk::Right, Vk::Up, Vk::Down,
                            Vk::Left, Vk::Right, Vk::Up,    Vk::Down, Vk::Enter, Vk::Space, Vk::Tab, 'N',
                            Vk::Left, Vk::Right, Vk::Up,    Vk::Down, Vk::Enter, Vk::Escape, 'Y',    Vk::Up};
        std::srand(99);
        std::map<int, long> memoryAtIntro;  // level number -> live allocations at its first title screen
        std::map<int, int> intros;
        int rebuiltIntros = 0;
        int nextLevel = 0;
        GameState previous = LoadLevel;
        const int frames = SoakFrames();
        float now = 0.0f;
        for (int frame = 0; frame < frames; ++frame) {
            // Keys go down and up at random, a few per second.
            if (random() % 6 == 0) {
                const int key = keys[random() % std::size(keys)];
                KeyboardEvent(key, random() % 3 != 0);
            }
            // Every new game and every restart begins on the next level in
            // turn (outside a game the world resets itself to the first level
            // again, and the frame that starts a game builds the one set).
            const bool loading = world->state() == LoadLevel;
            if (loading)
                world->SetLevelIndex(nextLevel % world->levelCount());
            now += 0.02f;
            game.Run(now);
            if (loading && world->state() != LoadLevel)
                ++nextLevel;

            if (world->state() == LevelIntro && previous != LevelIntro && input->mode() == InGame) {
                const int level = world->levelNumber();
                const long live = liveAllocations.load();
                auto found = memoryAtIntro.find(level);
                if (found == memoryAtIntro.end()) {
                    memoryAtIntro[level] = live;
                } else {
                    ++rebuiltIntros;
                    // A little slack for the standard library's own growth.
                    ASSERT_LE(live, found->second + 64) << "level " << level << " at frame " << frame;
                }
                ++intros[level];
            }
            previous = world->state();
        }
        RecordProperty("levels", static_cast<int>(memoryAtIntro.size()));
        RecordProperty("intros", rebuiltIntros);
        EXPECT_EQ(static_cast<int>(memoryAtIntro.size()), world->levelCount()) << "the soak sees every level";
        EXPECT_GE(rebuiltIntros, world->levelCount()) << "and builds them again";
        std::printf("soak: %d frames, %zu levels seen, %d rebuilt\n", frames, memoryAtIntro.size(), rebuiltIntros);
    }
    ObjectRegistry::Reset();
    RemoveKeyboardHook();
}

}  // namespace
