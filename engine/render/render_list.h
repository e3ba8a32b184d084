#pragma once
// What a backend draws: the enabled sprite renderers, particle systems and cameras of active
// objects, kept up to date by the components' OnEnable / OnDisable.

#include <algorithm>
#include <vector>

namespace engine {

class SpriteRenderer;
class ParticleSystem;
class Camera;

class RenderList {
public:
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystem*> particles;
    std::vector<Camera*> cameras;

    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) { std::erase(list, item); }
};

} // namespace engine
