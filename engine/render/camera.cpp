#include "engine/render/camera.h"

#include <algorithm>

namespace eng {

Rect Camera::viewport() const {
    float sw = float(screenW_), sh = float(screenH_);
    float w = sw, h = sw / aspect;
    if (h > sh) { h = sh; w = sh * aspect; }
    return {(sw - w) / 2, (sh - h) / 2, w, h};
}

float Camera::pixelsPerUnit() const { return viewport().h / (2 * halfHeight); }

Vec3 Camera::screenToWorld(Vec2 s) const {
    Rect v = viewport();
    float ppu = pixelsPerUnit();
    return {position.x + (s.x - (v.x + v.w / 2)) / ppu, position.y - (s.y - (v.y + v.h / 2)) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
    Rect v = viewport();
    float ppu = pixelsPerUnit();
    return {v.x + v.w / 2 + (w.x - position.x) * ppu, v.y + v.h / 2 - (w.y - position.y) * ppu};
}

bool Camera::insideViewport(Vec2 s) const {
    Rect v = viewport();
    return s.x >= v.x && s.x < v.x + v.w && s.y >= v.y && s.y < v.y + v.h;
}

}  // namespace eng
