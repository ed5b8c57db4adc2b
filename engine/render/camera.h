#pragma once
#include "engine/core/vec.h"

namespace eng {

// Orthographic camera. The scene's view (halfHeight world units above and below the
// camera's position, halfHeight * aspect left and right) is shown whole and as large as the
// screen allows, centred; a screen of another shape shows more of the world around it, on
// the sides or above and below, never less and never a black bar. World coordinates never
// depend on the screen's size.
class Camera {
public:
    float halfHeight = 3.2f;
    float aspect = 16.0f / 9.0f;
    // World units left and right of the centre shown whole on every screen, where a scene
    // has scenery beside a narrower view (0: just the view).
    float showHalfWidth = 0;
    Vec3 position;  // world position of the view's centre (z is ignored)

    void setScreenSize(int w, int h) { screenW_ = w > 0 ? w : 1; screenH_ = h > 0 ? h : 1; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // The part of the screen, in pixels, that shows the world: all of it.
    Rect viewport() const;
    // Pixels per world unit: the view fits the screen on its tighter axis.
    float pixelsPerUnit() const;
    // Half the world size of the whole screen (at least the view's halfHeight * aspect and
    // halfHeight), about `position`.
    Vec2 screenHalfExtents() const;
    // How far from the screen's edges the controls that belong to them stay, in world units:
    // a share of the screen's height, clear of rounded corners and notches.
    static constexpr float kSafeShare = 0.04f;
    float safeMargin() const { return kSafeShare * 2 * screenHalfExtents().y; }
    // Screen pixels (origin top-left, y down) to world (y up), at depth 0.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    bool insideViewport(Vec2 screen) const;

private:
    int screenW_ = 1280, screenH_ = 720;
};

}  // namespace eng
