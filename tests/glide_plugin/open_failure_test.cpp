// The Glide plug-in's reason for a failed start, through its optional
// GFXLastError export.
#include <gtest/gtest.h>

#include <string>

#include "plugins/common/gfx_api.h"

namespace {

TEST(GlideOpenFailure, ABoardOpenedBeforeInitialisingFailsAndSaysWhich)
{
    EXPECT_STREQ(GFXLastError(), "") << "nothing has failed yet";
    EXPECT_FALSE(GFXOpenWindow(1, nullptr, false));
    EXPECT_STREQ(GFXLastError(), "the Glide layer cannot open a board of 800x600");

    ASSERT_TRUE(GFXInitialize());
    EXPECT_TRUE(GFXOpenWindow(1, nullptr, false));
    GFXShutdown();
}

}  // namespace
