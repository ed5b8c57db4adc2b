#include "app/options.h"

#include <charconv>

namespace app {

std::filesystem::path defaultContentDir() {
    // Next to the binary's source tree when run from a build; the working folder otherwise.
    std::filesystem::path fromSource = std::filesystem::path(CARSERVICE_SOURCE_DIR) / "content";
    if (std::filesystem::exists(fromSource / "scenes")) return fromSource;
    return "content";
}

std::string usage() {
    return "usage: carservice [--headless] [--check-content] [--scene NAME] [--script FILE] [--trace FILE]\n"
           "                  [--seed N] [--data-dir DIR] [--config FILE] [--content DIR] [--seconds S]\n"
           "                  [--frame-time S] [--screenshot FILE] [--internet online|offline]\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions p;
    Options& o = p.options;
    o.content = defaultContentDir();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                p.error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](auto& out) {
            auto v = value();
            if (!v) return;
            auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
            if (ec != std::errc() || ptr != v->data() + v->size()) p.error = a + ": not a number: " + *v;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--check-content") o.checkContent = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") { if (auto v = value()) o.scene = *v; }
        else if (a == "--script") { if (auto v = value()) o.script = *v; }
        else if (a == "--trace") { if (auto v = value()) o.trace = *v; }
        else if (a == "--data-dir") { if (auto v = value()) o.dataDir = *v; }
        else if (a == "--config") { if (auto v = value()) o.config = *v; }
        else if (a == "--content") { if (auto v = value()) o.content = *v; }
        else if (a == "--screenshot") { if (auto v = value()) o.screenshot = *v; }
        else if (a == "--internet") {
            if (auto v = value()) {
                if (*v == "online" || *v == "offline") o.internet = *v == "online";
                else p.error = "--internet must be online or offline: " + *v;
            }
        }
        else if (a == "--seed") number(o.seed);
        else if (a == "--seconds") number(o.seconds);
        else if (a == "--frame-time") number(o.frameTime);
        else p.error = "unknown option " + a;
        if (!p.error.empty()) break;
    }
    if (p.error.empty() && o.frameTime <= 0) p.error = "--frame-time must be positive";
    return p;
}

}  // namespace app
