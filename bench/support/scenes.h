#pragma once
// Real frames of the game's scenes, reached headless the way a player gets there: the
// session, the first scene, the taps. Shared by the drawing benchmarks.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/options.h"
#include "engine/backend/headless/driver.h"
#include "game/core/state/test_reset.h"
#include "support/road.h"

namespace benchsupport {

struct SceneShot {
    std::string name;   // what the row is called
    std::string scene;  // the scene to start in
    // Plays up to the frame to measure; returns false when the scene did not get there.
    std::function<bool(eng::HeadlessDriver&)> reach;
    // One more frame of play (the pointer keeps working where it must).
    std::function<void(eng::HeadlessDriver&)> step = [](eng::HeadlessDriver& d) { d.frames(1); };
};

inline std::vector<SceneShot> sceneShots() {
    return {
        {"menu", "1Menu", [](eng::HeadlessDriver& d) { d.wait(7); return d.object("Play") != nullptr; }},
        {"selection", "2Selection", [](eng::HeadlessDriver& d) { d.wait(2); return d.object("Car3") != nullptr; }},
        {"washing", "3Washing",
         [](eng::HeadlessDriver& d) {
             d.wait(4);
             if (!d.tap("Board")) return false;
             d.wait(0.6);
             if (!d.tap("WaterBtn")) return false;
             d.wait(1.2);
             eng::GameObject* shower = d.object("Shower");
             if (!shower) return false;
             d.press(shower->position());
             d.move({0.5f, -0.7f, 0}, 0.3);
             d.wiggle(1.5);  // past the hand-out burst: a frame of steady work
             return shower->child(0)->activeInTree();  // spraying
         },
         [](eng::HeadlessDriver& d) { d.wiggle(d.frameTime()); }},
        // The showcase as its car rolls past the gantry (rollers and brush moving).
        {"showcase", "14Final", [](eng::HeadlessDriver& d) { d.wait(3); return d.object("Cars") != nullptr; }},
    };
}

// A headless session of the real game standing at a shot's frame.
struct ScenePlay {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<eng::HeadlessDriver> driver;
    std::string error;

    explicit ScenePlay(const SceneShot& shot, const std::filesystem::path& dataDir) {
        game::resetGameForTests();
        std::filesystem::remove_all(dataDir);
        app::Options o;
        o.headless = true;
        o.content = source("content");
        o.dataDir = dataDir;
        o.scene = shot.scene;
        session = std::make_unique<app::GameSession>(o, nullptr);
        session->world().platform().echoLog = false;
        if (!session->start()) {
            error = session->setupError();
            return;
        }
        driver = std::make_unique<eng::HeadlessDriver>(session->world());
        session->world().camera().setScreenSize(1280, 720);
        if (!shot.reach(*driver)) error = shot.name + ": the scene did not reach the frame to measure";
    }
};

}  // namespace benchsupport
