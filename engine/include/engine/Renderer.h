// What a drawing back end provides to the director.
#pragma once

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws one frame: the scene, then a black sheet of the given opacity (0 to 1).
    virtual void drawFrame(Scene* scene, float blackout) = 0;
};

}  // namespace engine
