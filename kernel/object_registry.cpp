/*
 * Keeps the pointers in one zero-initialised array; Set ignores an index outside 0 to 8, and Get
 * answers it with null.
 */
#include "kernel/object_registry.h"

namespace {
void* slots[RegistrySlotCount] = {};

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < RegistrySlotCount;
}
}  // namespace

void ObjectRegistry::Set(int slot, void* object)
{
    if (IsValidSlot(slot))
        slots[slot] = object;
}

void* ObjectRegistry::Get(int slot)
{
    return IsValidSlot(slot) ? slots[slot] : nullptr;
}

void ObjectRegistry::Reset()
{
    for (void*& s : slots)
        s = nullptr;
}
