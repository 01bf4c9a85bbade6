// SpawnList: the enemy pens of a level, with a cursor that walks round them.
#pragma once

#include <cstdint>

class SpawnList {
public:
    static constexpr int kCapacity = 16;

    void Reset()
    {
        count = 0;
        cursor = 0;
    }
    // False, and nothing added, when the list is full.
    bool Add(int32_t x, int32_t y)
    {
        if (count >= kCapacity)
            return false;
        entries[count].x = x;
        entries[count].y = y;
        ++count;
        return true;
    }
    // Next entry, back to the first after the last.
    void Advance()
    {
        ++cursor;
        if (cursor >= count)
            cursor = 0;
    }
    void SetCursor(int32_t index) { cursor = (count > 0 && index >= 0) ? index % count : 0; }
    int32_t CurrentX() const { return entries[cursor].x; }
    int32_t CurrentY() const { return entries[cursor].y; }
    int32_t Count() const { return count; }
    int32_t Cursor() const { return cursor; }

private:
    struct Entry {
        int32_t x = 0;
        int32_t y = 0;
    };
    Entry entries[kCapacity];
    int32_t count = 0;
    int32_t cursor = 0;
};
