/*
 * Carries a tool from press to release and ends its work. `start` notes home and sorting order,
 * the press notes the grab offset, and a drag step places the tool at pointer plus offset before
 * the tool's own step looks at the new position. By default that step finishes the tool once it is
 * close to its placeholder, whose alpha goes to half on press, full when placed and zero on
 * release.
 */
#include "game/core/tool/tool_drag.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// Placement tools snap when this close to their placeholder.
constexpr float kPlacementReach = 0.5f;
constexpr int kHeldSortingOrder = 50;

}  // namespace

void ToolDrag::start() {
    Pos = gameObject()->localPosition();
    Sort = gameObject()->sprite().sortingOrder;
}

void ToolDrag::onPointerDown() {
    eng::Vec3 p = world().camera().screenToWorld(world().input().pointerScreen());
    offset = gameObject()->position() - eng::Vec3{p.x, p.y, 0};
    if (liftsWhileHeld()) gameObject()->sprite().sortingOrder = kHeldSortingOrder;
    pressStep();
    pickUp();
    ActionDownEvent.invoke();
}

void ToolDrag::onPointerDrag() {
    eng::Vec3 p = world().camera().screenToWorld(world().input().pointerScreen());
    eng::Vec3 to = eng::Vec3{p.x, p.y, 0} + offset;
    gameObject()->setPosition({to.x, to.y, heldZ()});
    // Comes before `dragStep` so that a tool asking `moving()` there gets this step's answer.
    if (usesMovementDetector()) detectMovement();
    dragStep();
    ActionMoveEvent.invoke();
}

void ToolDrag::onPointerUp() {
    world().screen().cursorVisible = true;
    if (liftsWhileHeld()) gameObject()->sprite().sortingOrder = Sort;
    // Home is local, so a tool whose parent moved during the drag returns to its place within that
    // parent.
    gameObject()->setLocalPosition(Pos);
    releaseStep();
    putDown();
    ActionUpEvent.invoke();
}

void ToolDrag::OnEnableFalse() {
    if (destroyed()) return;
    gameObject()->sprite().sortingOrder = Sort;
    destroy();
    finishStep();
}

void ToolDrag::detectMovement() {
    // A fresh sample whenever the last one was spent, so a steady movement shows on every
    // second step and a finger held still never does.
    eng::Vec3 now = gameObject()->position();
    if (a == 0) {
        cPos = now;
        a = 1;
    }
    // Just after a sampling the two are equal and `a` stays 1. From `a` = 0, with x at 0, 1, 2, 3
    // on successive steps, `a` ends as 1, 0, 1, 0.
    if (!(cPos == now)) a = 0;
}

void ToolDrag::pressStep() { setPlaceholderAlpha(0.5f); }

void ToolDrag::dragStep() {
    distance = eng::distance(gameObject()->position(), placeholder()->position());
    if (distance < kPlacementReach) {
        setPlaceholderAlpha(1);
        // Finishing comes first, so the sorting order is back and `finishStep` has run before
        // `placed` takes the station on.
        OnEnableFalse();
        placed();
    }
}

void ToolDrag::releaseStep() { setPlaceholderAlpha(0); }

void ToolDrag::pickUp() {
    find("TouchSound")->audio().play();
    pauseTweens(gameObject());
}

void ToolDrag::putDown() { resumeTweens(gameObject()); }

std::optional<ToolDrag::DragGoal> ToolDrag::dragGoal() const {
    eng::GameObject* p = placeholder();
    return DragGoal{p->position(), p};
}

eng::GameObject* ToolDrag::placeholder() const { return find("P" + gameObject()->name()); }

void ToolDrag::setPlaceholderAlpha(float alpha) const { placeholder()->sprite().setColor({1, 1, 1, alpha}); }

}  // namespace game
