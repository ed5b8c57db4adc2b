/*
 * Maps SDL mouse and finger events to pointer events in drawable pixels, or to nothing. translate
 * picks the path by event type; fromMouse and fromFinger read each other's pressed flag, so
 * whichever goes down first holds the pointer until its release. Events must arrive in order,
 * since a release counts only after its press was accepted.
 */
#include "engine/backend/sdl/pointer_translator.h"

namespace eng::sdl {
namespace {

using Type = eng::PointerEvent::Type;

// Scales window points to pixels: x = 100 in a window 800 points and 1600 pixels wide gives 200.
// The window size must not be zero.
eng::PointerEvent at(Type type, float windowX, float windowY, const PointerSpace& space) {
    return {type, {windowX * float(space.pixelW) / float(space.windowW), windowY * float(space.pixelH) / float(space.windowH)}};
}

}  // namespace

std::optional<eng::PointerEvent> PointerTranslator::translate(const SDL_Event& event, const PointerSpace& space) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return fromMouse(event, space);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return fromFinger(event.tfinger, space);
        default: return std::nullopt;
    }
}

std::optional<eng::PointerEvent> PointerTranslator::fromMouse(const SDL_Event& event, const PointerSpace& space) {
    // While a finger drives the pointer, the mouse waits.
    if (fingerDown_) return std::nullopt;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return at(Type::Move, float(event.motion.x), float(event.motion.y), space);
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return std::nullopt;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Only a change of state passes, so the release of a press that was ignored is dropped too.
    if (down == mouseDown_) return std::nullopt;
    mouseDown_ = down;
    return at(down ? Type::Down : Type::Up, float(b.x), float(b.y), space);
}

std::optional<eng::PointerEvent> PointerTranslator::fromFinger(const SDL_TouchFingerEvent& f, const PointerSpace& space) {
    // Finger positions are fractions of the window.
    eng::PointerEvent moved{Type::Move, {f.x * float(space.pixelW), f.y * float(space.pixelH)}};
    // Both ids must match the finger that went down, so a second finger can neither move nor lift
    // the pointer.
    bool mine = fingerDown_ && f.touchId == touch_ && f.fingerId == finger_;
    switch (f.type) {
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) return std::nullopt;
            fingerDown_ = true;
            touch_ = f.touchId;
            finger_ = f.fingerId;
            moved.type = Type::Down;
            return moved;
        case SDL_FINGERMOTION: return mine ? std::optional(moved) : std::nullopt;
        default:
            if (!mine) return std::nullopt;
            fingerDown_ = false;
            moved.type = Type::Up;
            return moved;
    }
}

bool inView(const eng::Camera& camera, eng::Vec2 screen) { return camera.insideViewport(screen); }

}  // namespace eng::sdl
