#include "app/options.h"

#include <charconv>

#include "app/durations.h"
#include "app/install_layout.h"

namespace app {

std::string usage() {
    return "usage: carservice [OPTION]...\n"
           "A car-service game for children: wash, repair, paint and dress up a car.\n"
           "\n"
           "  --headless         play without a window, at a fixed frame time\n"
           "  --check-content    check every scene against the game and exit\n"
           "  --check-sounds     synthesise every sound, print its levels, check them and exit\n"
           "  --scene NAME       start in scene NAME instead of the first scene\n"
           "  --script FILE      headless: play the input script FILE\n"
           "  --trace FILE       write every event of the run to FILE (JSON Lines)\n"
           "  --seed N           seed of the one random generator (default 1)\n"
           "  --data-dir DIR     preferences, analytics and settings.json (default: the user's data folder)\n"
           "  --config FILE      settings that override the content's and the data folder's\n"
           "  --content DIR      play another content folder (default: the one installed with the game)\n"
           "  --seconds S        headless without a script: run S seconds; window: with --screenshot, when\n"
           "  --frame-time S     headless frame time in seconds (default 1/60)\n"
           "  --screenshot FILE  save the last frame as PNG\n"
           "  --internet MODE    online or offline: what the internet check answers\n"
           "  --version          print the version and exit\n"
           "  -h, --help         print this help and exit\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions p;
    Options& o = p.options;
    bool contentGiven = false;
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
        else if (a == "--check-sounds") o.checkSounds = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--scene") { if (auto v = value()) o.scene = *v; }
        else if (a == "--script") { if (auto v = value()) o.script = *v; }
        else if (a == "--trace") { if (auto v = value()) o.trace = *v; }
        else if (a == "--data-dir") { if (auto v = value()) o.dataDir = *v; }
        else if (a == "--config") { if (auto v = value()) o.config = *v; }
        else if (a == "--content") { if (auto v = value()) o.content = *v, contentGiven = true; }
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
    if (p.error.empty())
        if (auto e = rangeError(o.frameTime, kFrameTime)) p.error = "--frame-time " + *e + " seconds";
    if (p.error.empty())
        if (auto e = rangeError(o.seconds, kRunSeconds)) p.error = "--seconds " + *e;
    if (!contentGiven) o.content = findContentDir();
    return p;
}

}  // namespace app
