#include "app/game_session.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/data_folder.h"
#include "app/install_layout.h"
#include "app/settings.h"
#include "engine/audio/near_sounds.h"
#include "engine/backend/sdl/open_url.h"
#include "engine/platform/log_text.h"
#include "engine/scene/build_order.h"
#include "engine/scene/registry.h"
#include "game/core/state/state_dump.h"
#include "game/frontend/home_button.h"
#include "game/frontend/mute_toggles.h"
#include "game/frontend/press_sound.h"
#include "game/frontend/touch_answers.h"
#include "game/monetisation/install.h"
#include "game/register_types.h"

namespace app {

namespace {

// A desktop has no handler for store links; they open as the store's page on this host.
constexpr const char* kStoreWebHost = "play.google.com";

}  // namespace

GameSession::GameSession(const Options& options, std::unique_ptr<eng::AudioBackend> audio)
    : options_(options), audio_(std::move(audio)) {
    if (options.dataDir) {
        dataDir_ = *options.dataDir;
    } else {
        dataDir_ = defaultDataDir();
        adoptEarlierDataDir(dataDir_);
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    // Both files are buffered: a window writes them out after every frame, a headless run
    // when a buffer fills; either at any end of the process, crashes included.
    constexpr auto kBuffered = eng::LineFile::Writes::Buffered;
    if (options.trace && !trace_.open(*options.trace, kBuffered)) setupError_ = trace_.error();
    // One run's log: the run before keeps its own beside it. A log that cannot be written
    // costs nothing but the log.
    std::filesystem::rename(logFile(), dataDir_ / "carservice.log.1", ec);
    logFile_.open(logFile(), eng::LineFile::Mode::Truncate, kBuffered);

    // The platform services' lines go to the game's log (and so to the trace and the log
    // file). Those from before the world exists are about the player's own files (a
    // damaged preferences file kept aside): the log file and standard error.
    auto log = [this](const std::string& line) {
        if (world_) return world_->log(line);
        const std::string safe = eng::escapeLogText(line);
        logFile_.writeLine(safe);
        std::cerr << safe << '\n';
    };
    std::vector<std::string> settingsErrors;
    std::vector<SettingsFile> settingsFiles = {options.content / "settings.json", dataDir_ / "settings.json"};
    if (options.config) settingsFiles.push_back({*options.config, true});
    nlohmann::json settings = loadSettings(settingsFiles, settingsErrors);

    prefs_ = std::make_unique<eng::PrefStore>((dataDir_ / "prefs.txt").string(), log);
    // Headless runs check and trace links but never start a browser.
    urls_ = std::make_unique<eng::UrlOpener>(options.headless ? eng::UrlLauncher{} : eng::UrlLauncher(eng::sdl::openUrl), log,
                                             settings.value("storeWebHost", std::string(kStoreWebHost)));

    eng::Platform platform;
    platform.trace = &trace_;
    if (logFile_.isOpen()) platform.logFile = &logFile_;
    platform.echoLog = options.verbose;
    platform.audio = audio_.get();
    platform.sounds = &sounds_;
    platform.prefs = prefs_.get();
    platform.urls = urls_.get();
    platform.http = &http_;
    platform.applicationId = settings.value("applicationId", std::string(kAppId));
    // Reachability can be forced either way, so both paths of the game can be played on
    // any machine: the command line first, then the "internet" setting.
    if (options.internet) platform.internetOverride = options.internet;
    else if (settings.contains("internet"))
        platform.internetOverride = settings["internet"] == "online" || settings["internet"] == true;
    world_ = std::make_unique<eng::World>(platform);
    eng::World& w = *world_;
    w.settings() = settings;
    w.random().seed(options.seed);
    w.setContentDir(options.content);
    eng::BuildOrder order = eng::readBuildOrder(options.content);
    w.setBuildOrder(order);
    if (!order.error.empty() && setupError_.empty())
        setupError_ = (options.content / "scenes" / "build.json").string() + ": " + order.error;
    for (auto& e : settingsErrors) w.error(e);

    game::registerGameTypes(eng::Registry::global());
    game::installStateDump(w);
    game::applySavedMutes(w);
    game::installPressSound(w);
    game::installTouchAnswers(w);
    game::installHomeButton(w);
    game::installSandboxMonetisation(w, dataDir_);
    for (auto& e : sounds_.load(options.content / "sounds" / "sounds.json")) w.error(e);
}

void GameSession::warmUpSounds() { nearSoundsFor_.emplace(); }

GameSession::~GameSession() = default;

bool GameSession::start() {
    eng::World& w = *world_;
    if (!setupError_.empty()) return false;
    std::string first = options_.scene ? *options_.scene : w.buildOrder().front();
    if (!w.loadSceneNow(first)) {
        setupError_ = "cannot start in scene \"" + first + "\"";
        return false;
    }
    return true;
}

void GameSession::frame(float dt) {
    world_->frame(dt);
    http_.poll();
    prepareNearSounds();
}

void GameSession::prepareNearSounds() {
    // Only a mixer needs samples. The scene's own are asked for as it loads; once a scene
    // has loaded, the next one's are made too and what neither may play is let go.
    if (!audio_ || !nearSoundsFor_ || *nearSoundsFor_ == world_->sceneName()) return;
    nearSoundsFor_ = world_->sceneName();
    const std::vector<std::string> near = eng::nearSounds(*world_);
    for (const std::string& sound : near) audio_->prepare(sound, sounds_);
    audio_->keepOnly(near);
}

}  // namespace app
