/*
 * Creates the sandbox ad networks and the analytics file, owns them, and points AdServices and
 * Analytics at them through plain pointers. Those pointers are valid only while the owning struct
 * holds the objects, so installing and resetting must keep both sides in step.
 */
#include "game/monetisation/install.h"

#include <memory>

#include "game/monetisation/ad_services.h"
#include "game/monetisation/analytics.h"
#include "game/monetisation/analytics_file.h"
#include "game/monetisation/sandbox_ads.h"

namespace game {
namespace {

struct Installed {
    std::unique_ptr<SandboxMobileAds> mobile;
    std::unique_ptr<SandboxZantyAds> zanty;
    std::unique_ptr<SandboxTarnexAds> tarnex;
    std::unique_ptr<AnalyticsFile> analytics;
};

Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

void installSandboxMonetisation(eng::World& world, const std::filesystem::path& dataDir) {
    // Destroys the previous set first, so the old AnalyticsFile has gone before a new one opens
    // its file.
    resetMonetisation();
    Installed& i = installed();
    i.mobile = std::make_unique<SandboxMobileAds>(world);
    i.zanty = std::make_unique<SandboxZantyAds>(world);
    i.tarnex = std::make_unique<SandboxTarnexAds>(world);
    i.analytics = std::make_unique<AnalyticsFile>(world, dataDir / "analytics.jsonl");
    AdServices::mobile = i.mobile.get();
    AdServices::zanty = i.zanty.get();
    AdServices::tarnex = i.tarnex.get();
    Analytics::use(i.analytics.get());
}

void resetMonetisation() {
    AdServices::mobile = nullptr;
    AdServices::zanty = nullptr;
    AdServices::tarnex = nullptr;
    Analytics::use(nullptr);
    // Comes last: the objects are destroyed here, after nothing in AdServices or Analytics points
    // at them.
    installed() = {};
}

}  // namespace game
