// BoardView: the board as a piece that moves on it sees it: its cells, the
// cell the player's ball stands on, the cells the enemies hold, the RAGE
// clock and whether a game is being played. The game world is one; an enemy
// controller is handed it when it is made.
#pragma once

class BoardView {
public:
    // A game is being played: the front end is InGame.
    virtual bool InPlay() const = 0;
    // Seconds of RAGE left while it is on, else -1.
    virtual float rageTimeLeft() const = 0;
    // Cell of the current level; '0' outside the grid.
    virtual char CellAt(int x, int y) const = 0;
    // No enemy of the level, destroyed or not, stands on (x, y).
    virtual bool IsCellFree(int x, int y) const = 0;
    virtual int playerCellX() const = 0;
    virtual int playerCellY() const = 0;

protected:
    ~BoardView() = default;
};
