#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/support/vec_near.h"

namespace {

using testsupport::near;

// The scene's view is shown whole on every screen shape, as large as the tighter axis
// allows and centred on the camera's position; the screen's extra shows more world.
struct Shape {
    int w, h;
    float aspect;         // the scene's view
    float ppu;            // pixels a world unit
    float halfW, halfH;   // the whole screen in world units
};

TEST(Camera, EveryScreenShapeShowsTheWholeViewCentredAndMoreAroundIt) {
    const Shape shapes[] = {
        {1280, 720, 16.0f / 9, 112.5f, 5.6889f, 3.2f},   // the view exactly
        {960, 720, 16.0f / 9, 84.375f, 5.6889f, 4.2667f},  // 4:3: more above and below
        {1584, 720, 16.0f / 9, 112.5f, 7.04f, 3.2f},      // 2.2:1: more on the sides
        {1280, 720, 1.5f, 112.5f, 5.6889f, 3.2f},         // a narrower view on 16:9: more on the sides
        {960, 720, 1.5f, 100.0f, 4.8f, 3.6f},
    };
    for (const Shape& s : shapes) {
        eng::Camera cam;
        cam.aspect = s.aspect;
        cam.position = {2, -1, 0};
        cam.setScreenSize(s.w, s.h);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " view " + std::to_string(s.aspect));
        EXPECT_NEAR(cam.pixelsPerUnit(), s.ppu, 1e-3);
        EXPECT_NEAR(cam.screenHalfExtents().x, s.halfW, 1e-3);
        EXPECT_NEAR(cam.screenHalfExtents().y, s.halfH, 1e-3);
        EXPECT_EQ(cam.viewport(), (eng::Rect{0, 0, float(s.w), float(s.h)}));
        EXPECT_TRUE(near(cam.screenToWorld({s.w / 2.0f, s.h / 2.0f}), {2, -1, 0}));
        EXPECT_TRUE(near(cam.screenToWorld({0, 0}), {2 - s.halfW, -1 + s.halfH, 0}));
        // The view's corners are on screen.
        const float vw = cam.halfHeight * s.aspect, vh = cam.halfHeight;
        for (eng::Vec3 corner : {eng::Vec3{2 - vw, -1 - vh, 0}, eng::Vec3{2 + vw, -1 + vh, 0}}) {
            eng::Vec2 px = cam.worldToScreen(corner);
            EXPECT_GE(px.x, -1e-3f);
            EXPECT_LE(px.x, s.w + 1e-3f);
            EXPECT_GE(px.y, -1e-3f);
            EXPECT_LE(px.y, s.h + 1e-3f);
            EXPECT_TRUE(near(cam.screenToWorld(px), corner));
        }
        EXPECT_NEAR(cam.safeMargin(), eng::Camera::kSafeShare * 2 * s.halfH, 1e-4);
    }
}

// Scenery beside a narrower view shows whole on a narrow screen and changes nothing where
// the screen is wide enough already.
TEST(Camera, SceneryBesideTheViewShowsWholeOnNarrowScreens) {
    const struct { int w, h; float ppu; } shapes[] = {{960, 720, 960 / 10.9f}, {1280, 720, 112.5f}, {1584, 720, 112.5f}};
    for (const auto& s : shapes) {
        eng::Camera cam;
        cam.aspect = 1.5f;
        cam.showHalfWidth = 5.45f;
        cam.setScreenSize(s.w, s.h);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_NEAR(cam.pixelsPerUnit(), s.ppu, 1e-3);
        EXPECT_GE(cam.worldToScreen({-5.45f, 0, 0}).x, -1e-3f);
        EXPECT_LE(cam.worldToScreen({5.45f, 0, 0}).x, s.w + 1e-3f);
    }
}

}  // namespace
