/*
 * Fits the picture into the drawable area by filling one dimension, deriving the other from the
 * aspect ratio and halving what is left over for the offsets.
 */
#include "plugins/opengl/picture_placement.h"

#include <algorithm>

PictureRect PlacePicture(int pictureWidth, int pictureHeight, int drawableWidth, int drawableHeight)
{
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    if (pictureWidth < 1 || pictureHeight < 1)
        return {0, 0, drawableWidth, drawableHeight};

    // Compare the aspect ratios in integers: is the drawable wider than the picture?
    const long long wide = static_cast<long long>(drawableWidth) * pictureHeight;
    // For 640 x 480 in 1920 x 1080, wide is 921600 and tall 691200, so the height is filled, the
    // width becomes 1440 and x is 240.
    const long long tall = static_cast<long long>(drawableHeight) * pictureWidth;
    PictureRect rect;
    if (wide > tall) {
        rect.height = drawableHeight;
        // Adding half the divisor rounds to the nearest pixel instead of down.
        rect.width = static_cast<int>((static_cast<long long>(drawableHeight) * pictureWidth + pictureHeight / 2) /
                                      pictureHeight);
    } else {
        rect.width = drawableWidth;
        rect.height = static_cast<int>((static_cast<long long>(drawableWidth) * pictureHeight + pictureWidth / 2) /
                                       pictureWidth);
    }
    // A very thin picture can round to 0: 1 x 1000 in 10 x 100 gives 600 / 1000, raised to 1 here.
    rect.width = std::clamp(rect.width, 1, drawableWidth);
    rect.height = std::clamp(rect.height, 1, drawableHeight);
    rect.x = (drawableWidth - rect.width) / 2;
    rect.y = (drawableHeight - rect.height) / 2;
    return rect;
}
