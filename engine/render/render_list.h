#pragma once
// What a backend draws: the enabled sprite renderers, particle systems and cameras of active
// objects, kept up to date by the components' OnEnable / OnDisable in constant time (the lists
// may hold holes: skip null entries). The order of sprites and particles carries no meaning; the
// renderer sorts them. Cameras stay in the order they were enabled.

#include "engine/object/slot_list.h"

namespace engine {

class SpriteRenderer;
class ParticleSystem;
class Camera;

class RenderList {
public:
    SlotList<SpriteRenderer> sprites;
    SlotList<ParticleSystem> particles;
    SlotList<Camera> cameras;

    template <class T> static void Add(SlotList<T>& list, T* item, uint32_t& slot) { list.Add(item, slot); }
    /// Nothing walks a render list while components are disabled, so holes may close at once.
    template <class T> static void Remove(SlotList<T>& list, uint32_t& slot) {
        list.Remove(slot);
        list.CompactIfSparse();
    }
};

} // namespace engine
