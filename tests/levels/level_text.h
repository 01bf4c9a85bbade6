// Builds small level files for the tests.
#pragma once

#include <string>

// A 15 x 15 grid as 15 lines, open floor with the given cells set.
struct TestGrid {
    std::string cells = std::string(225, '.');
    TestGrid& Set(int x, int y, char c)
    {
        cells[y * 15 + x] = c;
        return *this;
    }
    std::string Lines() const
    {
        std::string out;
        for (int y = 0; y < 15; ++y)
            out += cells.substr(y * 15, 15) + "\n";
        return out;
    }
};

// A playable grid: start at (7, 7), a pen at (0, 0), a tag at (10, 7).
inline TestGrid PlayableGrid()
{
    TestGrid g;
    g.Set(7, 7, 'X').Set(0, 0, '5').Set(10, 7, '1');
    return g;
}

inline std::string LevelRecord(const std::string& timeLimit, const std::string& name, const std::string& grid,
                               const std::string& difficulty = "Easy")
{
    return timeLimit + "\n" + name + "*3 0" + difficulty + "*\n" + grid;
}
