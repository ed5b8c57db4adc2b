/*
 * Stores the new mutes and walks the live objects under the world's roots to bring playing sources
 * into line.
 */
#include "engine/audio/audio_mutes.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

void applyTo(GameObject* o) {
    if (o->destroyed()) return;
    if (auto* a = o->get<AudioSource>()) a->applyMutes();
    for (GameObject* c : o->children()) applyTo(c);
}

}  // namespace

void setMutes(World& world, AudioMutes mutes) {
    // Set before the walk, because applyMutes() reads the mutes back from the platform.
    world.platform().mutes = mutes;
    for (GameObject* root : world.roots()) applyTo(root);
}

}  // namespace eng
