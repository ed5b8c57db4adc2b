#pragma once
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/scene/component.h"

namespace eng {

// A small burst emitter drawn in the world: stars, confetti, water, sparks, foam.
class ParticleSystem : public Component {
public:
    using PartType = ParticleSystem;
    static constexpr PartKind kPartKind = PartKind::Particles;
    ParticleSystem() : Component(kPartKind) {}

    struct Particle { Vec2 pos, vel; float life, age, size, spin, angle; Color color; };

    std::string preset = "stars";
    int count = 24;
    float speed = 3;
    float lifetime = 1.2f;
    float size = 0.25f;
    int sortingOrder = 60;

    void play();
    bool alive() const { return !particles_.empty(); }
    void step(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // The art each particle is drawn with ("star.svg"...), or empty for plain dots.
    std::string art() const;
    static bool knownPreset(std::string_view name);
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "ParticleSystem"; }
    unsigned hooks() const override { return Steps | Draws; }
    void stepFrame(const Time& t) override;
    void draw(DrawContext& ctx) const override;
    bool provides(std::string_view part) const override { return part == "particles"; }

private:
    std::vector<Particle> particles_;
};

}  // namespace eng
