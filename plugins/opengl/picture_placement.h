// Where the game's W x H picture lands in the window's drawable area.
#pragma once

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PictureRect&) const = default;
};

// The largest rectangle of the picture's aspect ratio centred in the
// drawable area, the rest left to black bars; in full screen and in a window
// of any size alike. Never smaller than 1 x 1.
PictureRect PlacePicture(int pictureWidth, int pictureHeight, int drawableWidth, int drawableHeight);
