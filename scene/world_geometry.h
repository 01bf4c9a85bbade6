// The board in world coordinates (right-handed, z up): a square of cells
// from (0, 0) to (kBoardSize, kBoardSize) with its top at kBoardTopZ,
// standing on a rim and four slopes above the ground at z = 0. The
// environment builds it, the game places its cells and balls on it and the
// camera looks at it.
#pragma once

constexpr int kBoardCells = 15;  // cells on each side
constexpr float kCellSize = 64.0f;
constexpr float kBoardSize = kBoardCells * kCellSize;
constexpr float kBoardMiddle = kBoardSize / 2.0f;
constexpr float kBoardTopZ = 96.0f;
// The flat rim round the top, and how far beyond the board the slopes
// below it meet the ground.
constexpr float kBoardRimWidth = 16.0f;
constexpr float kBoardFootReach = 64.0f;
// The ground and the water leave the square from (0, 0) to this corner
// open under the board.
constexpr float kGroundHoleSize = 1024.0f;
// The height of every ball's centre.
constexpr float kBallCentreZ = 120.0f;
