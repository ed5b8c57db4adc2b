/*
 * Registers the game's types before the content check that is given their registry, then prints
 * notes, errors and a count to standard output; only errors make the exit code 1, notes leave it
 * at 0.
 */
#include <iostream>

#include "app/install_layout.h"
#include "app/runners.h"
#include "engine/scene/content_check.h"
#include "engine/scene/registry.h"
#include "game/register_types.h"

namespace app {

int runContentCheck(const Options& options) {
    game::registerGameTypes(eng::Registry::global());
    eng::ContentReport report = eng::checkContent(options.content, fontFile(options.content));
    for (auto& n : report.notes) std::cout << "note: " << n << '\n';
    for (auto& e : report.errors) std::cout << e << '\n';
    std::cout << report.scenes << " scenes checked, " << report.errors.size() << " faults\n";
    return report.errors.empty() ? 0 : 1;
}

}  // namespace app
