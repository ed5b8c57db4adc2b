#pragma once
#include "engine/core/vec.h"

namespace eng {

// Orthographic camera. The world view is fixed: halfHeight world units above and below
// the camera's position, halfHeight * aspect left and right. The view is letterboxed into
// the screen, so world coordinates never depend on the window's size.
class Camera {
public:
    float halfHeight = 3.2f;
    float aspect = 16.0f / 9.0f;
    Vec3 position;  // world position of the view's centre (z is ignored)

    void setScreenSize(int w, int h) { screenW_ = w > 0 ? w : 1; screenH_ = h > 0 ? h : 1; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // The part of the screen, in pixels, that shows the world view; the rest is letterbox.
    Rect viewport() const;
    // Pixels per world unit inside the viewport.
    float pixelsPerUnit() const;
    // Screen pixels (origin top-left, y down) to world (y up), at depth 0.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    bool insideViewport(Vec2 screen) const;

private:
    int screenW_ = 1280, screenH_ = 720;
};

}  // namespace eng
