// Input scripts as a tester might write them: the parser names the line of what it cannot
// take, and every command it accepts has numbers the driver can play.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ParsedScript s = app::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (s.error) {
        if (s.error->line <= 0 || s.error->message.empty()) std::abort();
        return 0;
    }
    for (const app::ScriptCommand& c : s.commands)
        for (double n : c.numbers)
            if (!std::isfinite(n) || std::fabs(n) > 1e5) std::abort();
    return 0;
}
