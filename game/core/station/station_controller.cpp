/*
 * Runs a station from its setup values. The car's arrival arms the first thing to touch, the board
 * and tool button sequences wait between their steps and then arm or hand out the next, and
 * finish() sets a flag that update() turns into the Next button, burst and cheer. Adding moves the
 * shared index c along Drag, and a tool it hands out can carry a handle back to this station,
 * through which it reports that the work is done.
 */
#include "game/core/station/station_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/edge_anchor.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/scene_needs.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"
#include "game/core/tool/put_away.h"
#include "game/core/tool/tool_drag.h"

namespace game {
namespace {

constexpr float kNextBtnSpeed = 6;

}  // namespace

StationSetup choiceStation(std::string bar, float barY) {
    StationSetup s;
    s.board.collider = ColliderOff::AtStart;
    // The name is copied here because the next line moves it away.
    s.board.bar = {.object = bar, .y = barY, .speed = 5, .ease = eng::Ease::Spring};
    s.board.arm = Arm::barButtons(std::move(bar));
    s.finish.delay = 0.2f;
    return s;
}

void StationController::start() {
    if (setup().car.present) {
        showCar();
        if (setup().car.atStart) carEntry();
    }
    if (setup().board.present) restsAtEnd(setup().board.bar);
    if (setup().finish.present) restsAtEnd({.object = "NextBtn", .x = setup().finish.x, .y = setup().finish.y});
    sceneStart();
}

void StationController::showCar() { find("Cars")->child(GameManager::Instance().carNmbr)->setActive(true); }

void StationController::carEntry() {
    const CarEntry& car = setup().car;
    moveTween(find("Cars"))
        .x(car.x)
        .speed(car.speed)
        .delay(car.delay)
        .local()
        .ease(eng::Ease::Linear)
        .onComplete(gameObject(), "CompCar");
}

void StationController::CompCar() {
    if (setup().arrival.burst) celebrationBurst(world());
    find("CarSound")->audio().stop();
    arm(setup().arrival.arm);
}

eng::Task StationController::BoardClick() {
    // The reference is held across the waits, so the setup must outlive the running sequence.
    const BoardSequence& s = setup().board;
    co_await eng::wait(0.001f);
    if (s.burst) celebrationBurst(world());
    find("Indicators")->child(0)->setActive(false);
    if (eng::GameObject* b = board()) {
        b->button().setEnabled(false);
        if (s.collider == ColliderOff::AtStart) b->collider().setEnabled(false);
    }
    slide(s.bar);
    if (s.view.view) {
        // The setup holds a pointer to member, which picks the view out of this controller; the
        // scene may have left that field unset.
        eng::GameObject* view = this->*s.view.view;
        if (view) {
            view->setActive(true);
            eng::Tween& t = scaleTween(view).x(1).y(1).ease(s.view.ease);
            if (s.view.time > 0) t.time(s.view.time);
            else t.speed(s.view.speed);
        } else {
            world().errorOnce(gameObject()->path() + ": the view to scale in is not set");
        }
    }
    co_await eng::wait(s.wait);
    arm(s.arm);
    if (s.collider == ColliderOff::AtEnd) {
        // This wait adds to the one before: with a wait of 0.3 and a colliderWait of 0.5 the
        // collider goes about 0.8 s after the bar was told to slide. The board is then asked for
        // again, since Board may have changed meanwhile.
        co_await eng::wait(s.colliderWait);
        if (eng::GameObject* b = board()) b->collider().setEnabled(false);
    }
}

eng::Task StationController::toolButtonSequence(int index) {
    // at() throws for an index outside the list; registerStation binds only indices counted from
    // the same setup.
    const ToolButton& t = setup().toolButtons.at(index);
    co_await eng::wait(0.001f);
    eng::GameObject* button = find(t.button);
    if (t.tint) button->sprite().setColor(*t.tint);
    button->button().setEnabled(false);
    // This stops the button's other tweens as well and leaves it at the scale the pulse had
    // reached.
    removePulse(button);
    bringBack(find(t.tool));  // a tool used before shows again as it slides in
    slide({.object = t.tool, .x = t.x, .y = t.y, .speed = t.speed, .ease = t.ease});
    // The wait runs by the clock, not by the end of the slide, so it must cover the move if the
    // tool is to be in place before it is handed out.
    co_await eng::wait(t.wait);
    Adding();
}

void StationController::Adding() {
    celebrationBurst(world());
    // From -1 the first call gives Drag[0]. The index moves on before the check, so a call that
    // finds no tool uses up its number too: with two tools the third call reports tool 2.
    ++c;
    if (c < 0 || c >= int(Drag.size()) || !Drag[c]) {
        world().errorOnce(gameObject()->path() + ": no tool " + std::to_string(c) + " in \"Drag\" to hand out");
        return;
    }
    eng::GameObject* tool = Drag[c];
    tool->setActive(true);
    // The first tool comes with the burst alone.
    if (c != 0) taskCheer(world());
    handOut(tool);
}

void StationController::OnNextBtn() {
    std::string next = nextScene();
    if (next.empty()) {
        world().errorOnce(gameObject()->path() + ": no scene follows \"" + world().sceneName() + "\" on the chain");
        return;
    }
    loadScene(next);
}

std::string StationController::nextScene() const { return world().nextOnChain(); }

void StationController::finish() {
    // A setup without a finish relies on the handle given when the work was handed on; an empty
    // one only reports an error.
    if (setup().finish.present) finishing_ = true;
    else worksFor_.finish();
}

void StationController::update() {
    if (!finishing_) return;
    // Cleared before the steps run, so a finish() called from within them, as from afterFinish, is
    // kept for the next update instead of being lost.
    finishing_ = false;
    stationFinish();
    afterFinish();
}

void StationController::stationFinish() {
    const Finish& f = setup().finish;
    if (f.cheerFirst) taskCheer(world());
    moveTween(find("NextBtn")).x(f.x).y(f.y).speed(kNextBtnSpeed).delay(f.delay).local().ease(eng::Ease::Spring);
    celebrationBurst(world());
    for (const std::string& sound : f.stopSounds) find(sound)->audio().stop();
    if (!f.cheerFirst) taskCheer(world());
}

void StationController::slide(const Slide& s) {
    if (s.object.empty()) return;
    eng::Tween& t = moveTween(find(s.object)).speed(s.speed).delay(s.delay).local().ease(s.ease);
    // An axis without a value is left out of the tween: the default bar gets y -2.554 and no x.
    if (s.x) t.x(*s.x);
    if (s.y) t.y(*s.y);
}

void StationController::restsAtEnd(const Slide& s) {
    eng::GameObject* o = s.object.empty() ? nullptr : tryFind(s.object);
    auto* anchor = o ? o->get<eng::EdgeAnchor>() : nullptr;
    // An object that is not found, or has no edge anchor, needs no resting place and is passed
    // over.
    if (!anchor) return;
    eng::Vec3 at = o->localPosition();
    // An axis the slide does not set keeps the object's present local value, so this must run
    // before anything moves the object.
    anchor->rest = eng::Vec3{s.x.value_or(at.x), s.y.value_or(at.y), at.z};
}

void StationController::arm(const Arm& a) {
    switch (a.kind) {
        case Arm::Nothing: break;
        case Arm::Board:
            find("Indicators")->child(0)->setActive(true);
            if (eng::GameObject* b = board()) b->button().setEnabled(true);
            break;
        case Arm::Button: armButton(find(a.object)); break;
        case Arm::BarButtons:
            for (eng::GameObject* choice : find(a.object)->children()) choice->button().setEnabled(true);
            break;
        case Arm::EveryTool:
            // Empty entries are skipped here without a report, while Adding reports the one it
            // lands on. The index c does not move.
            for (eng::GameObject* tool : Drag)
                if (tool) handOut(tool);
            break;
        case Arm::Tool: handOut(find(a.object)); break;
        case Arm::SubController: {
            eng::GameObject* o = find(a.object);
            bool found = false;
            eng::forEachBehaviour(*o, [&](eng::Behaviour& b) {
                if (b.typeName() == a.behaviour && !found) {
                    // The handle is set before the controller is enabled, so whatever enabling
                    // sets off can already reach this station. The first behaviour of the named
                    // type is taken; one that is no StationController is enabled without a handle.
                    if (auto* sub = dynamic_cast<StationController*>(&b)) sub->worksFor_ = StationHandle(this);
                    b.setEnabled(true);
                    found = true;
                }
            });
            // Called after the enabling, and only on a match: the sub-controller's own c goes from
            // -1 to 0, which hands out the first entry of its own Drag.
            if (found) world().callMethod(o, "Adding");
            else world().errorOnce(o->path() + ": no " + a.behaviour + " to hand the work to");
            break;
        }
    }
}

void StationController::handOut(eng::GameObject* tool) {
    eng::Behaviour* behaviour = tool->addBehaviour(setup().toolBehaviour);
    // Only a ToolDrag gets the handle; another kind of behaviour still gets the pulse but cannot
    // report through it.
    if (auto* drag = dynamic_cast<ToolDrag*>(behaviour)) drag->workFor(StationHandle(this));
    tool->addBehaviour("ScaleBtnEffect");
}

eng::GameObject* StationController::board() {
    if (!Board) world().errorOnce(gameObject()->path() + ": no \"Board\" set");
    return Board;
}

// Mirrors the lookups of the steps above, so a step that looks up something new needs an entry
// here too.
std::vector<eng::Need> stationNeeds(const StationSetup& s) {
    const bool adds = !s.toolBehaviour.empty();
    // One term for each step that bursts: CompCar, BoardClick, Adding and stationFinish. A tool
    // behaviour stands for Adding, which also cheers from the second tool on.
    const bool bursts = (s.car.present && s.arrival.burst) || (s.board.present && s.board.burst) || adds ||
                        s.finish.present;
    const bool cheers = adds || s.finish.present;
    std::vector<eng::Need> needs;
    if (s.car.present) {
        needs.push_back(sceneChildren("Cars", kCars));
        needs.push_back(sceneObject("CarSound", "audio"));
    }
    if (bursts)
        for (eng::Need& n : burstNeeds()) needs.push_back(std::move(n));
    if (cheers)
        for (eng::Need& n : cheerNeeds()) needs.push_back(std::move(n));
    // The kinds that look up an object by name ask for it; EveryTool takes its tools from Drag and
    // so asks for nothing.
    auto armNeeds = [&](const Arm& a) {
        switch (a.kind) {
            case Arm::Board: needs.push_back(sceneChildren("Indicators", 1)); break;
            case Arm::Button: needs.push_back(sceneObject(a.object, "button")); break;
            case Arm::BarButtons: needs.push_back(sceneEveryChild(a.object, "button")); break;
            case Arm::Tool:
            case Arm::SubController: needs.push_back(sceneObject(a.object)); break;
            case Arm::Nothing:
            case Arm::EveryTool: break;
        }
    };
    if (s.car.present) armNeeds(s.arrival.arm);
    if (s.board.present) {
        // BoardClick hides the hint whatever armed the board, so this is asked for by itself. With
        // the default arrival the same need is listed twice.
        needs.push_back(sceneChildren("Indicators", 1));
        if (!s.board.bar.object.empty()) needs.push_back(sceneObject(s.board.bar.object));
        armNeeds(s.board.arm);
    }
    for (const ToolButton& t : s.toolButtons) {
        needs.push_back(sceneObject(t.button, "button"));
        if (t.tint) needs.push_back(sceneObject(t.button, "sprite"));
        needs.push_back(sceneObject(t.tool, "sprite"));  // shown again if it was put away
    }
    if (s.finish.present) {
        // The showcase's end panel holds buttons of its own; only a Next that loads a scene is one.
        needs.push_back(sceneObject("NextBtn", s.finish.leadsOn ? "button" : ""));
        for (const std::string& sound : s.finish.stopSounds) needs.push_back(sceneObject(sound, "audio"));
    }
    return needs;
}

}  // namespace game
