#include <gtest/gtest.h>

#include "engine/render/view_camera.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

// The view stands where its camera object is in the same frame the object was moved, also
// when the object rides on a moving parent; an inactive camera object leaves the view alone.
class ViewCamera : public WorldTest {};

TEST_F(ViewCamera, TheViewRidesWithItsCameraObjectInTheSameFrame) {
    eng::GameObject* car = w.createObject("Car");
    eng::GameObject* cam = w.createObject("Cam");
    cam->setLocalPosition({1, 0.5f, 0});
    cam->add<eng::ViewCamera>();
    cam->setParent(car);
    w.tweens().move(car).x(6).time(1);
    for (int i = 0; i < 30; ++i) {
        frames(w, 1);
        EXPECT_FLOAT_EQ(w.camera().position.x, cam->position().x) << "frame " << i;
        EXPECT_FLOAT_EQ(w.camera().position.y, 0.5f);
    }
    EXPECT_GT(w.camera().position.x, 3);
    cam->setActive(false);
    const float stopped = w.camera().position.x;
    frames(w, 10);
    EXPECT_FLOAT_EQ(w.camera().position.x, stopped);
}

}  // namespace
