#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "app/options.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/platform/http.h"
#include "engine/platform/line_file.h"
#include "engine/platform/prefs.h"
#include "engine/platform/trace.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/world.h"

namespace app {

// Everything one run of the game owns: the platform services and the world, wired
// together the same way for the window and for headless runs.
class GameSession {
public:
    // `audio` may be null (silence). Reports set-up trouble through `error`.
    GameSession(const Options& options, std::unique_ptr<eng::AudioBackend> audio);
    ~GameSession();

    eng::World& world() { return *world_; }
    eng::HttpClient& http() { return http_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The run's log lines, in the data folder; the one before it is kept beside it.
    std::filesystem::path logFile() const { return dataDir_ / "carservice.log"; }
    // Loads the first scene (--scene, or build index 0); false if it cannot be loaded.
    bool start();
    // One frame: the world, then the network.
    void frame(float dt);
    // From the first frame on (until then the cores rasterise what it shows), each scene
    // that loads has the next scene's sounds made too, and lets go of what neither plays.
    void warmUpSounds();
    const std::string& setupError() const { return setupError_; }
    // Empty while every trace line reached its file.
    std::string traceError() const { return trace_.error(); }

private:
    void prepareNearSounds();

    Options options_;
    std::filesystem::path dataDir_;
    eng::Trace trace_;
    eng::LineFile logFile_;
    eng::SoundBank sounds_;
    std::unique_ptr<eng::AudioBackend> audio_;
    std::unique_ptr<eng::PrefStore> prefs_;
    std::unique_ptr<eng::UrlOpener> urls_;
    eng::HttpClient http_;
    std::unique_ptr<eng::World> world_;
    std::string setupError_;
    std::optional<std::string> nearSoundsFor_;  // the scene whose near sounds were asked for
};

}  // namespace app
