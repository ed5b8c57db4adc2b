/*
 * Enters effect types into the registry under string names, with the fields and methods that can
 * be reached by name. The strings are separate from the C++ names, so renaming a member leaves its
 * string as it was. Many `needs` entries mirror a lookup in the type's own code and have to change
 * together with it.
 */
#include "game/effects/register.h"

#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/effects/background_scrollers.h"
#include "game/effects/bg_sound_controller.h"
#include "game/effects/blink_effects.h"
#include "game/effects/call_after.h"
#include "game/effects/spin_effects.h"
#include "game/effects/turners.h"
#include "game/effects/tween_effects.h"

namespace game {

void registerEffects(eng::Registry& r) {
    r.add<BgSoundController>("BgSoundController").needs(sceneObject("", "audio"));
    // `target` and `method` together describe the call; `CallAfter::check` accepts only a method
    // that is registered by name, as those of `rotation` are below.
    r.add<CallAfter>("CallAfter")
        .field("target", &CallAfter::target)
        .field("method", &CallAfter::method)
        .field("delay", &CallAfter::delay);

    r.add<brushMov>("brushMov");
    r.add<spoungemo>("spoungemo");
    // `tyreMove::start` turns children 0 and 1, hence two.
    r.add<tyreMove>("tyreMove").needs(sceneChildren("", 2));
    r.add<HandMove>("HandMove");
    r.add<HandRight>("HandRight");
    r.add<LoopRotate>("LoopRotate");
    // Differs from `rotation` below only in the capital letter; the two are separate types, so the
    // case of the name matters.
    r.add<Rotation>("Rotation");
    r.add<ArrowEffect>("ArrowEffect");
    r.add<DownArrowEffect>("DownArrowEffect");
    r.add<LeftArrowEffect>("LeftArrowEffect");

    r.add<startRotate>("startRotate");
    r.add<TyreRotate>("TyreRotate");
    r.add<PTyreRotate>("PTyreRotate").needs(sceneObject("Cars"));

    r.add<ReadyEffect>("ReadyEffect").needs(sceneObject("", "sprite"));
    r.add<BlinkEffect>("BlinkEffect").field("time", &BlinkEffect::time).needs(sceneObject("", "sprite"));

    r.add<rotation>("rotation")
        .field("xRotation", &rotation::xRotation)
        .field("yRotation", &rotation::yRotation)
        .field("zRotation", &rotation::zRotation)
        .method("rotate", &rotation::rotate)
        .method("clickOn", &rotation::clickOn)
        .method("clickOff", &rotation::clickOff);
    r.add<randomParticleRotation>("randomParticleRotation")
        .field("x", &randomParticleRotation::x)
        .field("y", &randomParticleRotation::y)
        .field("z", &randomParticleRotation::z);
    r.add<RotateAxix>("RotateAxix").field("baseAngle", &RotateAxix::baseAngle).needs(sceneObject("", "collider"));

    // The two particle names are the ones `bgScrollling::start` loops over; a name changed there
    // has to change here.
    r.add<bgScrollling>("bgScrollling")
        .field("speed", &bgScrollling::speed)
        .needs(sceneObject("", "sprite"))
        .needs(sceneObject("collision", "particles"))
        .needs(sceneObject("partical1", "particles"));
    r.add<Done_BGScroller>("Done_BGScroller")
        .field("scrollSpeed", &Done_BGScroller::scrollSpeed)
        .field("tileSizeZ", &Done_BGScroller::tileSizeZ);
    r.add<ScrollScript>("ScrollScript").field("speed", &ScrollScript::speed).field("direction", &ScrollScript::direction);
}

}  // namespace game
