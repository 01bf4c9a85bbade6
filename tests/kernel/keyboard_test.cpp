/*
 * Checks that key events fed in by hand become key state that can be peeked at or consumed, and
 * that SDL key codes translate to the numbers this state is indexed by. The fixture installs the
 * hook before each keyboard test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include "kernel/keyboard.h"
#include "app/keys/sdl_key_map.h"

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { InstallKeyboardHook(); }
    void TearDown() override { RemoveKeyboardHook(); }
};

TEST_F(Keyboard, PressIsConsumedOnceAndRepeatsSetItAgain)
{
    KeyboardEvent(40, true);
    EXPECT_TRUE(KeyDown(40));
    EXPECT_TRUE(KeyDown(40));  // reading changes nothing
    EXPECT_TRUE(KeyPressed(40));
    EXPECT_FALSE(KeyPressed(40));
    // KeyPressed cleared the same state KeyDown reads, so a key still held looks up until a repeat
    // arrives.
    EXPECT_FALSE(KeyDown(40));
    KeyboardEvent(40, true);  // auto-repeat
    EXPECT_TRUE(KeyPressed(40));
}

// A press and release that both arrive before the first read leave no trace.
TEST_F(Keyboard, ReleaseClearsAnUnconsumedPress)
{
    KeyboardEvent(13, true);
    KeyboardEvent(13, false);
    EXPECT_FALSE(KeyDown(13));
    EXPECT_FALSE(KeyPressed(13));
}

TEST_F(Keyboard, OutOfRangeCodesAreIgnored)
{
    KeyboardEvent(300, true);
    KeyboardEvent(-1, true);
    EXPECT_FALSE(KeyDown(300));
    EXPECT_FALSE(KeyPressed(-1));
}

// Letters give their upper-case code, so SDLK_a (97) becomes 65, and both Enter keys share 13.
TEST(SdlKeyMap, MapsToVirtualKeys)
{
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_a), 65);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_9), 57);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_RETURN), 13);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_KP_ENTER), 13);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_ESCAPE), 27);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_LEFT), 37);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_DOWN), 40);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_F12), 123);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_y), 89);
}

}  // namespace
