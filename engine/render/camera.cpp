/*
 * Converts between pixels and world units using one scale, pixelsPerUnit, worked out anew on each
 * call, so changes to the view or screen size take effect at once.
 */
#include "engine/render/camera.h"

#include <algorithm>

namespace eng {

Rect Camera::viewport() const { return {0, 0, float(screenW_), float(screenH_)}; }

float Camera::pixelsPerUnit() const {
    const float halfWidth = std::max(halfHeight * aspect, showHalfWidth);
    // With the default view, a 1024x768 screen allows 90 pixels per unit across and 120 down;
    // taking 90 keeps the full width visible.
    return std::min(float(screenW_) / (2 * halfWidth), float(screenH_) / (2 * halfHeight));
}

Vec2 Camera::screenHalfExtents() const {
    float ppu = pixelsPerUnit();
    return {float(screenW_) / 2 / ppu, float(screenH_) / 2 / ppu};
}

Vec3 Camera::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit();
    return {position.x + (s.x - float(screenW_) / 2) / ppu, position.y - (s.y - float(screenH_) / 2) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
    float ppu = pixelsPerUnit();
    return {float(screenW_) / 2 + (w.x - position.x) * ppu, float(screenH_) / 2 - (w.y - position.y) * ppu};
}

bool Camera::insideViewport(Vec2 s) const { return s.x >= 0 && s.x < float(screenW_) && s.y >= 0 && s.y < float(screenH_); }

}  // namespace eng
