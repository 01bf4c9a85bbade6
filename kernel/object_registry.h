// ObjectRegistry: nine well-known objects, filled once at start-up and read
// from anywhere. It owns nothing; Get of a slot never set returns null.
#pragma once

enum RegistrySlot {
    InputTaskSlot = 0,
    GameWorldSlot = 1,
    CameraSlot = 2,
    ViewportSlot = 3,
    UnusedSlot = 4,
    PolygonRendererSlot = 5,
    SceneGroupSlot = 6,
    SoundSystemSlot = 7,
    CameraTaskSlot = 8,
    RegistrySlotCount = 9
};

namespace ObjectRegistry {

void Set(int slot, void* object);
void* Get(int slot);

// Typed read: ObjectRegistry::Get<GameWorld>(GameWorldSlot).
template <typename T>
T* Get(int slot)
{
    return static_cast<T*>(Get(slot));
}

// Empties every slot (for tests and for a clean shutdown).
void Reset();

}  // namespace ObjectRegistry
