/*
 * Throws bursts of short-lived particles and draws them around their object. play() appends a
 * burst, stepFrame() ages and moves what is in flight and drops what has expired, and draw() turns
 * each particle left into one draw item. Particle positions are offsets from the object, so a
 * burst moves along with it. The preset is looked up by name on every use, so changing it also
 * changes the gravity and art of particles already flying.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/draw_context.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

struct Preset {
    const char* name;
    const char* art;
    float gravity;
    float upward;   // bias of the launch direction, -1 down .. 1 up
    Color colors[4];
};

const Preset presets[] = {
    {"stars", "star.svg", -2.0f, 0.6f, {{1, 0.9f, 0.2f, 1}, {1, 1, 1, 1}, {1, 0.7f, 0.1f, 1}, {1, 0.95f, 0.5f, 1}}},
    {"confetti", "confetti.svg", -3.0f, 0.8f, {{1, 0.3f, 0.4f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}}},
    {"water", "droplet.svg", -6.0f, -0.2f, {{0.6f, 0.85f, 1, 1}, {0.8f, 0.95f, 1, 1}, {0.5f, 0.75f, 1, 1}, {1, 1, 1, 1}}},
    {"sparks", "spark.svg", -4.0f, 0.3f, {{1, 0.8f, 0.2f, 1}, {1, 0.5f, 0.1f, 1}, {1, 1, 0.6f, 1}, {1, 0.6f, 0.2f, 1}}},
    {"foam", "bubble.svg", 0.5f, 0.4f, {{1, 1, 1, 0.9f}, {0.85f, 0.95f, 1, 0.9f}, {1, 1, 1, 0.8f}, {0.9f, 0.9f, 1, 0.9f}}},
};

const Preset& presetOf(const std::string& name) {
    for (auto& p : presets)
        if (name == p.name) return p;
    // Reading a scene reports an unknown name, but `preset` is a public field that code can set to
    // anything, so a lookup must still return something.
    return presets[0];
}

}  // namespace

std::string ParticleSystem::art() const { return presetOf(preset).art; }

bool ParticleSystem::knownPreset(std::string_view name) {
    return std::any_of(std::begin(presets), std::end(presets), [&](const Preset& p) { return name == p.name; });
}

// Adds to the particles still in flight, so calls in quick succession overlap. Every random draw
// comes from the world's generator, and their order here decides which value each property gets.
void ParticleSystem::play() {
    GameObject* o = gameObject();
    if (!o || o->missing()) return;
    Random& rng = o->world().random();
    const Preset& p = presetOf(preset);
    for (int i = 0; i < count; ++i) {
        float angle = rng.value() * 6.2831853f;
        // With value() between 0 and 1, a speed of 3 gives launches from 1.2 to 3, so the burst
        // fills a disc and not just a ring.
        float v = speed * (0.4f + 0.6f * rng.value());
        Particle q;
        q.pos = {0, 0};
        // The bias is added to every particle alike: for stars at speed 3 it is 0.6 * 3 * 0.5 =
        // 0.9 upward.
        q.vel = {std::cos(angle) * v, std::sin(angle) * v + p.upward * speed * 0.5f};
        q.life = lifetime * (0.6f + 0.4f * rng.value());
        q.age = 0;
        q.size = size * (0.6f + 0.8f * rng.value());
        q.spin = (rng.value() - 0.5f) * 720;
        q.angle = rng.value() * 360;
        // The index must stay within 0 to 3, as a preset holds four colors.
        q.color = p.colors[rng.range(0, 4)];
        particles_.push_back(q);
    }
}

void ParticleSystem::step(float dt) {
    if (particles_.empty()) return;
    const Preset& p = presetOf(preset);
    for (auto& q : particles_) {
        q.age += dt;
        q.vel.y += p.gravity * dt;
        q.pos.x += q.vel.x * dt;
        q.pos.y += q.vel.y * dt;
        q.angle += q.spin * dt;
        // Opaque for the first half of its life, then a linear fade: at age 0.9 of 1.2 a quarter
        // is left, so alpha is 0.5.
        float left = 1 - q.age / q.life;
        q.color.a = std::clamp(left * 2, 0.f, 1.f);
    }
    // Removal follows the update, so a particle that has just reached its life is not drawn again.
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
}

void ParticleSystem::stepFrame(const Time& t) { step(t.deltaTime); }

void ParticleSystem::draw(DrawContext& ctx) const {
    std::string pic = art();
    for (auto& q : particles_) {
        DrawItem d;
        d.kind = pic.empty() ? DrawItem::Kind::Dot : DrawItem::Kind::Sprite;
        d.art = pic;
        d.center = {ctx.position.x + q.pos.x, ctx.position.y + q.pos.y};
        d.size = {q.size, q.size};
        d.rotation = q.angle;
        d.color = q.color;
        d.sortingOrder = sortingOrder;
        d.z = ctx.position.z;
        ctx.add(std::move(d));
    }
}

void ParticleSystem::read(PartReader& in) {
    in.keys({"preset", "count", "speed", "lifetime", "size", "order"});
    preset = in.get<std::string>("preset", "stars");
    if (!knownPreset(preset)) in.fail("unknown particle preset \"" + preset + "\" (stars, confetti, water, sparks, foam)");
    count = in.whole("count", 24, rules::ParticleCount);
    speed = in.real("speed", 3, rules::ParticleSpeed);
    lifetime = in.real("lifetime", 1.2f, rules::ParticleLifetime);
    size = in.real("size", 0.25f, rules::ParticleSize);
    sortingOrder = in.whole("order", 60, rules::SortingOrder);
}

}  // namespace eng
