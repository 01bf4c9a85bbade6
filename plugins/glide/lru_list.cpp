/*
 * A doubly linked list that owns its nodes and keeps them in order of use. Callers hold on to the
 * node from PushFront, so moving or removing it needs no search; after Remove that pointer is
 * dead.
 */
#include "plugins/glide/lru_list.h"

#include <new>

LruList::~LruList()
{
    while (first)
        Remove(first);
}

LruNode* LruList::PushFront(int texture)
{
    LruNode* node = new (std::nothrow) LruNode{texture};
    if (node)
        LinkFront(node);
    return node;
}

void LruList::MoveToFront(LruNode* node)
{
    if (node == first)
        return;
    Unlink(node);
    LinkFront(node);
}

void LruList::Remove(LruNode* node)
{
    Unlink(node);
    delete node;
}

void LruList::Unlink(LruNode* node)
{
    // A node without a neighbour on one side is that end of the list, so first or last must move
    // instead.
    if (node->previous)
        node->previous->next = node->next;
    else
        first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        last = node->previous;
    node->previous = node->next = nullptr;
}

void LruList::LinkFront(LruNode* node)
{
    node->previous = nullptr;
    node->next = first;
    if (first)
        first->previous = node;
    first = node;
    if (!last)
        last = node;
}
