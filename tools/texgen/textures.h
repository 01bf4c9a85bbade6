// The texture families of the game, one painter file each. Every function
// returns the top level of its texture, rows bottom first (v upward).
#pragma once

#include "tools/texgen/image.h"

// boards.cpp: the board's floor (4 x 4 cells of 64), the wall block, the
// granite of the board's edge (also poles, panels, shadows) and the flag's
// checkered cloth.
Image MakeFloor();
Image MakeWall();
Image MakeFlat();
Image MakeChecker();

// discs.cpp: the marker discs lying on tag, blue tag and pen cells (64 x 64,
// one cell, emblem centred).
enum class DiscLook { Tag, TakenTag, BlueTag, TakenBlueTag, Pen };
Image MakeDisc(DiscLook look);

// balls.cpp: ball surfaces. u of the texture covers half a turn (a ball shows
// it twice around), v runs from one pole (row 0) to the other.
enum class BallLook { Player, Fire, Toxic, Ghost };
Image MakeBall(BallLook look);
// The same surface as a function: u in 0..1 per half turn, polar angle from
// the pole of row 0 in radians.
Rgb BallSurface(BallLook look, float u, float polar);

// skies.cpp: the textures of sky set 0..3: index 0..3 the four sides
// (256 x 128) in the order of the box's walls, 4 the ceiling (256 x 256).
Image MakeSkyTexture(int set, int index);

// grounds.cpp: the ground types around the board and the water.
Image MakeDesert();
Image MakeLunar();
Image MakeGrass();
Image MakeWater();

// font_texture.cpp: the bitmap font, 256 x 128, 20 x 28 cells, 12 to a row,
// with an alpha plane (0 where the texel must be see-through).
Image MakeFontTexture();

// banner.cpp: the setup window's title banner (480 x 115) and the program
// icon (size x size with alpha; the windows' icon is 32 x 32, the desktop's
// icons are painted at their own sizes).
Image MakeBanner();
Image MakeIcon(int size);
