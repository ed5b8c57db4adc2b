// Real SDL events, pushed through SDL's queue, turned into the game's one pointer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/pointer_translator.h"

namespace {

using Type = eng::PointerEvent::Type;

// The pressed or released state follows from the type, so the two can't disagree. A `which` of
// SDL_TOUCH_MOUSEID marks a mouse event SDL made up from a finger; the default 0 is a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button = {type, 0, 0, which, SDL_BUTTON_LEFT, Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED), 1, 0, x, y};
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window, 0 to 1, unlike the mouse's window points. The default touch
// id only has to differ from SDL_MOUSE_TOUCHID, which marks touches SDL makes up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    return e;
}

// Events go in as SDL would queue them; want lists only what should come out, in drawable pixels,
// so it is often the shorter list.
struct Gesture {
    const char* name;
    eng::sdl::PointerSpace space;
    std::vector<SDL_Event> events;
    std::vector<eng::PointerEvent> want;
};

class PointerTranslator : public testing::Test {
protected:
    // The 0 keeps a video driver already set in the environment. A failed assert here stops the
    // test body from running.
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // Pushes the whole gesture first, then drains the queue through one translator, so order is
    // kept as it would be within a frame. Events that translate to nothing leave no entry in the
    // result.
    std::vector<eng::PointerEvent> run(const Gesture& g) {
        // Drops whatever starting SDL or an earlier gesture left in the queue, which would
        // otherwise be translated along with this gesture.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Copied because SDL_PushEvent takes a non-const pointer; it returns 1 only when the event
        // was really queued.
        for (SDL_Event e : g.events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // A new translator for each gesture, since it remembers which finger is down: one of the
        // gestures ends with finger 3 still pressed.
        eng::sdl::PointerTranslator translator;
        std::vector<eng::PointerEvent> out;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (auto p = translator.translate(e, g.space)) out.push_back(*p);
        return out;
    }
};

TEST_F(PointerTranslator, EachGestureIsOnePressAndRelease) {
    const eng::sdl::PointerSpace plain{1280, 720, 1280, 720};
    // Window points are half the drawable pixels on a high-DPI screen.
    const eng::sdl::PointerSpace hiDpi{640, 360, 1280, 720};
    // Mouse points scale by drawable over window size: on hiDpi (100, 50) becomes (200, 100).
    // Fingers scale by the drawable size alone: on plain (0.25, 0.25) becomes (320, 180). The
    // finger inside the first gesture carries SDL_MOUSE_TOUCHID and must add nothing, or the click
    // would count twice.
    const std::vector<Gesture> gestures = {
        {"mouse hover then click",
         hiDpi,
         {mouseMotion(10, 20), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), mouseMotion(110, 50),
          finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID), mouseButton(SDL_MOUSEBUTTONUP, 110, 50)},
         {{Type::Move, {20, 40}}, {Type::Down, {200, 100}}, {Type::Move, {220, 100}}, {Type::Up, {220, 100}}}},
        {"finger drag with the mouse events SDL makes up for it, sent first as SDL does",
         plain,
         {mouseMotion(640, 180, SDL_TOUCH_MOUSEID), mouseButton(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), mouseMotion(320, 180, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERMOTION, 1, 0.25f, 0.25f), mouseButton(SDL_MOUSEBUTTONUP, 320, 180, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERUP, 1, 0.25f, 0.25f)},
         {{Type::Down, {640, 180}}, {Type::Move, {320, 180}}, {Type::Up, {320, 180}}}},
        {"a second finger is ignored",
         plain,
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          finger(SDL_FINGERMOTION, 2, 0.2f, 0.1f), finger(SDL_FINGERUP, 2, 0.2f, 0.1f),
          finger(SDL_FINGERMOTION, 1, 0.25f, 0.5f), finger(SDL_FINGERUP, 1, 0.25f, 0.5f)},
         {{Type::Down, {640, 360}}, {Type::Move, {320, 360}}, {Type::Up, {320, 360}}}},
        {"a finger that outlives the first does not take over",
         plain,
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 2, 0.2f, 0.1f),
          finger(SDL_FINGERUP, 2, 0.2f, 0.1f), finger(SDL_FINGERDOWN, 3, 0.75f, 0.5f)},
         {{Type::Down, {640, 360}}, {Type::Up, {640, 360}}, {Type::Down, {960, 360}}}},
        {"the mouse waits while a finger is down",
         plain,
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), mouseMotion(6, 6),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, 6, 6)},
         {{Type::Down, {640, 360}}, {Type::Up, {640, 360}}}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        std::vector<eng::PointerEvent> got = run(g);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), g.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, g.want[i].type) << "event " << i;
            EXPECT_NEAR(got[i].screen.x, g.want[i].screen.x, 0.01) << "event " << i;
            EXPECT_NEAR(got[i].screen.y, g.want[i].screen.y, 0.01) << "event " << i;
        }
    }
}

TEST(PointerInView, TheWholeScreenIsInViewAndNothingPastIt) {
    eng::Camera camera;
    camera.setScreenSize(1000, 1000);  // a 16:9 view on a square screen: more world above and below
    // The 16:9 view is 562.5 px high here, about y 219 to 781, so (500, 100) and (500, 900) lie
    // beyond it yet still count as on screen.
    for (eng::Vec2 on : {eng::Vec2{500, 100}, {500, 900}, {0, 0}, {999, 999}, {1, 230}})
        EXPECT_TRUE(eng::sdl::inView(camera, on)) << on.x << "," << on.y;
    // The far edges are exclusive: 999 is the last pixel in view on either axis and 1000 is
    // already out.
    for (eng::Vec2 off : {eng::Vec2{-1, 500}, {500, 1000}, {1000, 0}})
        EXPECT_FALSE(eng::sdl::inView(camera, off)) << off.x << "," << off.y;
}

}  // namespace
