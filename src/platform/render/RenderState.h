// Internal: what the renderer is doing right now, for Camera::current().
#pragma once

class Camera;

struct RenderState {
    static inline Camera* currentCamera = nullptr;
};
