#include <iostream>
#include <string>
#include <vector>

#include "app/install_layout.h"
#include "app/options.h"
#include "app/runners.h"

int main(int argc, char** argv) {
    app::ParsedOptions parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << '\n' << app::usage();
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::cout << app::usage();
        return 0;
    }
    if (o.version) {
        std::cout << app::versionText() << '\n';
        return 0;
    }
    if (o.checkContent) return app::runContentCheck(o);
    if (o.checkSounds) return app::runSoundCheck(o);
    if (o.headless) return app::runHeadless(o);
    return app::runWindow(o);
}
