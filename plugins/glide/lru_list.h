// The textures resident in texture memory, from the one used last (head)
// to the one used longest ago (tail).
#pragma once

struct LruNode {
    int texture;
    LruNode* previous = nullptr;  // toward the head
    LruNode* next = nullptr;      // toward the tail
};

class LruList {
public:
    LruList() = default;
    ~LruList();
    LruList(const LruList&) = delete;
    LruList& operator=(const LruList&) = delete;

    // A new node for `texture` at the head; null when out of memory.
    LruNode* PushFront(int texture);
    void MoveToFront(LruNode* node);
    // Unlinks and deletes the node.
    void Remove(LruNode* node);

    LruNode* head() const { return first; }
    LruNode* tail() const { return last; }
    bool empty() const { return first == nullptr; }

private:
    void Unlink(LruNode* node);
    void LinkFront(LruNode* node);
    LruNode* first = nullptr;
    LruNode* last = nullptr;
};
