#pragma once
#include <array>
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The grown-ups' check in front of a link out: a calm panel above everything asks, in
// words, for three digits ("Tap seven, two, five") on a keypad whose keys are shuffled
// each time. Only a reader can answer; holding or tapping at random does not pass. A wrong
// key, the close key or Back gives up the link. Nothing behind the panel can be tapped
// while it shows. Its object survives scene loads.
class ParentalGate : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "ParentalGate";
    static constexpr int kDigits = 3;

    // Shows the check for `url` (replacing a link still waiting), with a new question.
    static void ask(eng::World& world, const std::string& url);

    void wake() override;
    void update() override;
    void whenDestroyed() override;

    // The keypad's keys pass their digit; the close key gives up.
    void GateKey(int digit);
    void GateClose();

    bool shown() const;
    // The digits asked for, in order.
    const std::array<int, kDigits>& answer() const { return answer_; }

private:
    void show(const std::string& url);
    void close(const char* how);

    eng::GameObject* panel_ = nullptr;
    eng::GameObject* question_ = nullptr;
    eng::GameObject* typed_ = nullptr;
    std::array<eng::GameObject*, 10> keys_{};
    std::string url_;
    std::array<int, kDigits> answer_{};
    int entered_ = 0;
};

}  // namespace game
