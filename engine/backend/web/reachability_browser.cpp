#include <emscripten.h>

#include "engine/platform/reachability.h"

// The page cannot see network interfaces; the browser's own online flag says the same
// thing (a link is up), with the same caveat: it is a hint, not a promise.
EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });

namespace eng {

bool internetReachable(std::optional<bool> override) {
    if (override) return *override;
    return browserOnline() != 0;
}

}  // namespace eng
