#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/edge_anchor.h"
#include "engine/render/out_of_view.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/registry.h"

namespace eng {

// In the order an object's parts are made, which is the order they step, draw and dump in.
void addEngineParts(Registry& r) {
    r.part<SpriteRenderer>("sprite");
    r.part<TextLabel>("text");
    r.part<SpriteAnimation>("animation");
    r.part<BoxCollider>("collider");
    r.part<Button>("button");
    r.part<AudioSource>("audio");
    r.part<ParticleSystem>("particles");
    r.part<EdgeAnchor>("anchor");
    r.part<OutOfView>("outOfView");
}

}  // namespace eng
