#pragma once
#include <string>

namespace eng {
class World;
}

namespace game {

// The one way a link leaves the game: the rate buttons, the rate-us dialog's yes, the
// privacy policy's full text and the cross-promotion install button all call this. With
// the grown-ups' check on (the setting "parentalGate", on in the shipped settings) the
// link waits behind the check; off (tests, the plain rules) it goes out at once. A link
// that went out is traced as `url`; one the opener refuses or cannot hand on is told in
// the log (and so the trace) and changes nothing on screen.
void openLinkOut(eng::World& world, const std::string& url);

// Hands the link to the platform's opener now, past any check.
void sendLinkOut(eng::World& world, const std::string& url);

bool parentalGateOn(eng::World& world);

}  // namespace game
