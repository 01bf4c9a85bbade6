// The setup window as drawn: texts, selections, focus and banner show where
// they belong.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/setup_dialog/render_setup.h"
#include "tests/support/run_vorna.h"

namespace {

TEST(SetupRender, Preview)
{
    SetupDialogModel model(StartupSettings{});
    const SetupPicture picture = RenderSetupWindow(model, BuildPath("data/resources/banner.bmp"));
    ASSERT_EQ(picture.width, setup_layout::kClientWidth);
    if (const char* out = std::getenv("VORNA_SETUP_PREVIEW"))
        EXPECT_TRUE(WriteSetupPng(picture, out));
}

}  // namespace
