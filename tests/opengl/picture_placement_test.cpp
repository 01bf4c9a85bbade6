// Where the W x H picture lands in the drawable area.
#include <gtest/gtest.h>

#include "plugins/opengl/picture_placement.h"

namespace {

struct Case {
    int pictureWidth, pictureHeight, drawableWidth, drawableHeight;
    PictureRect expected;
};

TEST(PicturePlacement, KeepsTheAspectWithBarsInADrawableOfAnySize)
{
    const Case cases[] = {
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},    // bars above and below
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},     // the same size
        {800, 600, 1024, 768, {0, 0, 1024, 768}},      // the same aspect
        {1024, 768, 800, 600, {0, 0, 800, 600}},       // smaller screen
        {640, 480, 1281, 1024, {0, 31, 1281, 961}},    // odd sizes round
        {800, 600, 1600, 1000, {133, 0, 1333, 1000}},  // a window resized wider
        {1024, 768, 300, 500, {0, 137, 300, 225}},     // a small, tall window
        {640, 480, 0, 0, {0, 0, 1, 1}},                // nothing to draw into
    };
    for (const Case& c : cases) {
        const PictureRect r = PlacePicture(c.pictureWidth, c.pictureHeight, c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(r, c.expected) << c.pictureWidth << "x" << c.pictureHeight << " in " << c.drawableWidth << "x"
                                 << c.drawableHeight << " got " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

}  // namespace
