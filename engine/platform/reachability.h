#pragma once
#include <optional>

namespace eng {

// Whether the machine looks connected: `override` when given (tests, command line),
// otherwise true if any interface other than loopback is up with a routable address.
// This is a cheap hint for hiding online-only buttons, not a promise that a request works.
bool internetReachable(std::optional<bool> override);

}  // namespace eng
