// Scene objects drawn through the engine's draw list and the software renderer, read back
// pixel by pixel: each sprite where its transform puts it, with its alpha, sorting order,
// clip rectangle and shared material applied.
#include <gtest/gtest.h>

#include "engine/backend/sdl/offscreen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "png_pixels.h"
#include "tests/engine/world_fixture.h"

namespace {

using render_test::near;
using render_test::Pixels;
using render_test::Rgb;

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};

class WorldPixels : public testing::Test {
protected:
    eng::World world;

    WorldPixels() { world.platform().echoLog = false; }

    eng::SpriteRenderer& sprite(const char* name, const char* art, eng::Vec3 at, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = world.createObject(name, parent);
        o->setLocalPosition(at);
        auto* s = o->add<eng::SpriteRenderer>();
        s->art = art;
        s->size = {1, 1};
        return *s;
    }

    Pixels shoot() {
        render_test::ScratchDir dir;
        eng::Camera camera = world.camera();
        EXPECT_TRUE(eng::sdl::renderToPng(world.drawList(), camera, 1280, 720, render_test::kArt,
                                          dir.path / "world.png", [](const std::string& m) { ADD_FAILURE() << m; },
                                          render_test::kFont));
        return Pixels::fromPng(dir.path / "world.png");
    }

    Rgb at(const Pixels& px, float x, float y) {
        eng::Camera camera = world.camera();
        camera.setScreenSize(px.width(), px.height());
        eng::Vec2 s = camera.worldToScreen({x, y, 0});
        return px.at(int(s.x), int(s.y));
    }

    Rgb background() {
        eng::Color c = world.drawList().background;
        return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
    }
};

TEST_F(WorldPixels, SpriteSitsWhereItsParentChainPutsIt) {
    eng::GameObject* group = world.createObject("Group");
    group->setLocalPosition({2, 1, 0});
    group->setLocalScale({2, 2, 1});
    sprite("Red", "red.svg", {0.5f, 0, 0}, group);  // world (3, 1), 2 x 2
    Pixels px = shoot();
    EXPECT_TRUE(near(at(px, 3, 1), kRed));
    EXPECT_TRUE(near(at(px, 3.9f, 1.9f), kRed));
    EXPECT_TRUE(near(at(px, 1.8f, 1), background()));
    EXPECT_TRUE(near(at(px, 3, -0.2f), background()));
}

TEST_F(WorldPixels, AlphaBlendsWithWhatIsBehind) {
    sprite("Red", "red.svg", {0, 0, 0}).setAlpha(0.5f);
    Pixels px = shoot();
    Rgb bg = background();
    EXPECT_TRUE(near(at(px, 0, 0), {(255 + bg.r) / 2, bg.g / 2, bg.b / 2}, 6));
}

TEST_F(WorldPixels, HigherSortingOrderIsDrawnOnTopWhateverTheHierarchy) {
    sprite("Blue", "blue.svg", {0, 0, 0}).sortingOrder = 5;
    sprite("Red", "red.svg", {0, 0, 0}).sortingOrder = 1;  // later in the scene, lower order
    EXPECT_TRUE(near(at(shoot(), 0, 0), kBlue));
}

TEST_F(WorldPixels, ClipRectangleShowsOnlyItsPart) {
    eng::SpriteRenderer& bar = sprite("Bar", "red.svg", {0, 0, 0});
    bar.size = {4, 1};
    bar.setClipRect({0, 0, 0.25f, 1});  // the left quarter: world x -2 to -1
    Pixels px = shoot();
    EXPECT_TRUE(near(at(px, -1.5f, 0), kRed));
    EXPECT_TRUE(near(at(px, -0.5f, 0), background()));
    EXPECT_TRUE(near(at(px, 1.5f, 0), background()));
}

TEST_F(WorldPixels, SharedMaterialOffsetScrollsEverySpriteThatUsesIt) {
    eng::SpriteRenderer& a = sprite("A", "halves.svg", {-2, 0, 0});
    eng::SpriteRenderer& b = sprite("B", "halves.svg", {2, 0, 0});
    a.size = b.size = {2, 2};
    a.material = b.material = "road";
    Pixels still = shoot();
    EXPECT_TRUE(near(at(still, -2.5f, 0), kRed));
    EXPECT_TRUE(near(at(still, -1.5f, 0), kBlue));

    world.material("road").textureOffset = {0.5f, 0};  // half a width: the halves swap
    Pixels scrolled = shoot();
    for (float x : {-2.0f, 2.0f}) {
        EXPECT_TRUE(near(at(scrolled, x - 0.5f, 0), kBlue)) << x;
        EXPECT_TRUE(near(at(scrolled, x + 0.5f, 0), kRed)) << x;
    }
    world.material("road").textureOffset = {1.25f, 0};  // wraps round: a quarter
    Pixels quarter = shoot();
    EXPECT_TRUE(near(at(quarter, -2.75f, 0), kRed));
    EXPECT_TRUE(near(at(quarter, -2.25f, 0), kBlue));
    EXPECT_TRUE(near(at(quarter, -1.25f, 0), kRed));
}

}  // namespace

namespace {

TEST_F(WorldPixels, ArtOutsideTheViewIsNeverLoaded) {
    // Parked out of view (a tool below the screen, a dialog at x = 10): a missing file there
    // would be reported if the art were rasterised.
    sprite("Parked", "nosuch.svg", {10, 0, 0});
    sprite("Below", "nosuch.svg", {3.8f, -4.5f, 0});
    sprite("Red", "red.svg", {0, 0, 0});
    EXPECT_TRUE(near(at(shoot(), 0, 0), kRed));
}

TEST_F(WorldPixels, TilesSideBySideMeetWithoutASeamWhereverTheViewStands) {
    // Two tiles 123.4 px wide share an edge (their art rasterises at 123 px); the view moves
    // by fifths of a pixel, as a camera following a car does.
    const float w = 123.4f / 112.5f;
    sprite("Left", "red.svg", {-w / 2, 0, 0}).size = {w, w};
    sprite("Right", "red.svg", {w / 2, 0, 0}).size = {w, w};
    for (int phase = 0; phase < 5; ++phase) {
        world.camera().position.x = float(phase) * 0.2f / 112.5f;
        Pixels px = shoot();
        eng::Camera camera = world.camera();
        camera.setScreenSize(px.width(), px.height());
        int edge = int(camera.worldToScreen({0, 0, 0}).x);
        for (int x = edge - 3; x <= edge + 3; ++x)
            EXPECT_TRUE(near(px.at(x, 360), kRed)) << "phase " << phase << ", column " << x;
    }
}

TEST_F(WorldPixels, ArtWhoseSnappedEdgesFallAPixelShortIsCopiedAtItsOwnSizeNotSqueezed) {
    // Eleven one-pixel stripes in a box 10.5 px wide (rasterised at 11 px) whose edges
    // round to 601 and 611: squeezed into 10 px, a stripe would be lost.
    const float px = 1 / 112.5f;
    sprite("Stripes", "stripes.svg", {-34 * px, 0, 0}).size = {10.5f * px, 10.5f * px};
    Pixels shot = shoot();
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(near(shot.at(601 + i, 360), i % 2 == 0 ? kRed : kBlue)) << "stripe " << i;
}

TEST_F(WorldPixels, APictureGivenAtRunTimeIsDrawnWithoutLookingForArt) {
    // A downloaded picture in a sprite whose art is empty, as large as a dialog's: any
    // message from the canvas fails the shot.
    auto picture = std::make_shared<eng::Image>();
    picture->width = picture->height = 2;
    picture->rgba.assign(2 * 2 * 4, 0);
    for (size_t i = 2; i < picture->rgba.size(); i += 4) picture->rgba[i] = picture->rgba[i + 1] = 255;
    eng::SpriteRenderer& s = sprite("Picture", "", {0, 0, 0});
    s.size = {5.7f, 3.8f};
    s.picture = picture;
    EXPECT_TRUE(near(at(shoot(), 0, 0), kBlue));
}

TEST_F(WorldPixels, ANarrowViewInAWideScreenShowsAndTakesTapsOnTheWorldBesideIt) {
    // A 1.5 view in a 16:9 window: the view runs from x = 100 to 1180 on screen, at the
    // window's height; the world goes on beside it.
    world.camera().aspect = 1.5f;
    eng::SpriteRenderer& backdrop = sprite("Backdrop", "red.svg", {0, 0, 0});
    backdrop.size = {11.4f, 6.4f};
    eng::SpriteRenderer& pad = sprite("Pad", "blue.svg", {4.4f, 0, 0});  // x 3.9 .. 4.9, past the view's 4.8
    pad.sortingOrder = 1;
    pad.gameObject()->add<eng::BoxCollider>()->size = {1, 1, 1};
    enginetest::addProbe(pad.gameObject());

    Pixels px = shoot();
    EXPECT_TRUE(near(px.at(50, 100), kRed));
    EXPECT_TRUE(near(px.at(1230, 300), kRed));
    EXPECT_TRUE(near(px.at(1160, 360), kBlue));
    EXPECT_TRUE(near(px.at(1190, 360), kBlue));  // the pad's part beyond the view is drawn too

    // A tap on either part of the pad reaches it.
    enginetest::Probe::log.clear();
    for (float x : {1160.0f, 1190.0f}) {
        world.pushPointer({eng::PointerEvent::Type::Down, {x, 360}});
        world.frame(enginetest::kFrame);
        world.pushPointer({eng::PointerEvent::Type::Up, {x, 360}});
        world.frame(enginetest::kFrame);
    }
    EXPECT_EQ(enginetest::logged("Pad.down"), 2);
}

}  // namespace
