#include <iostream>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/install_layout.h"
#include "app/options.h"
#include "app/runners.h"

namespace {

// Art is rasterised on worker threads into blocks of up to a screen's size, freed once it
// is a texture. glibc would raise its mmap threshold to the largest block freed, keep the
// later ones in its arenas, and give each worker an arena of its own: the pages freed
// there stay resident. A fixed threshold returns every large block at once, and two arenas
// keep the small allocations of eight workers from spreading over eight.
void keepFreedMemoryFromStayingResident() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryFromStayingResident();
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
