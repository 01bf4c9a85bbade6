#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/main_window.h"
#include "plugins/common/resolution.h"

namespace {

// The offscreen driver can make OpenGL windows; its desktop is 1024 x 768.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

// The window sits at the screen's top-left corner at every resolution,
// in a window as in full screen.
TEST_F(MainWindow, StandsAtTheTopLeftCornerWithTheResolutionsSize)
{
    for (const Resolution& res : kResolutions) {
        for (const bool windowed : {true, false}) {
            SCOPED_TRACE(testing::Message() << res.width << "x" << res.height << (windowed ? " windowed" : ""));
            SDL_Window* window = CreateMainWindow(res.width, res.height, windowed, true);
            ASSERT_NE(window, nullptr) << SDL_GetError();
            int x = -1;
            int y = -1;
            SDL_GetWindowPosition(window, &x, &y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
            if (windowed) {
                int w = 0;
                int h = 0;
                SDL_GetWindowSize(window, &w, &h);
                EXPECT_EQ(w, res.width);
                EXPECT_EQ(h, res.height);
            }
            EXPECT_STREQ(SDL_GetWindowTitle(window), "Vorna");
            SDL_DestroyWindow(window);
        }
    }
}

// A full-screen window is borderless and as large as the desktop from the
// start, so it covers the screen even where no window manager makes it
// full screen. The Glide renderer has no windowed mode: its window is full
// screen even when a window is asked for.
TEST_F(MainWindow, FullScreenWindowCoversTheDesktopFromTheStart)
{
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    const struct {
        const char* name;
        bool windowed, opengl;
    } cases[] = {{"OpenGL full screen", false, true}, {"Glide", false, false}, {"Glide asked for a window", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MainWindowIsWindowed(c.windowed, c.opengl));
        SDL_Window* window = CreateMainWindow(640, 480, c.windowed, c.opengl);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, desktop.w);
        EXPECT_EQ(h, desktop.h);
        const Uint32 flags = SDL_GetWindowFlags(window);
        EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
        EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
        SDL_DestroyWindow(window);
    }
    EXPECT_TRUE(MainWindowIsWindowed(true, true));
}

}  // namespace
