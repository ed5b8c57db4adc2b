// The game's own chain: every sound a scene's audio sources may play is made ahead, while
// the scene before it shows, so no station's first sound waits for synthesis.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game_session.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/near_sounds.h"
#include "engine/scene/game_object.h"
#include "fixture_support.h"
#include "game/core/state/test_reset.h"

namespace {

// A mixer that plays nothing: the session then runs as in the window, sounds and all.
struct Quiet final : eng::AudioBackend {
    void prepare(const std::string&, const eng::SoundBank&) override {}
    int play(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
};

void soundsOf(const eng::GameObject& o, std::set<std::string>& out) {
    if (const auto* a = o.get<eng::AudioSource>()) out.insert(a->sound);
    for (const eng::GameObject* child : o.children()) soundsOf(*child, out);
}

TEST(NearSounds, EachSceneOnTheChainFindsItsSoundsAmongThoseMadeAheadOfIt) {
    game::resetGameForTests();
    app::Options o;
    o.content = fixture::source("content");
    o.dataDir = fixture::tempDir("near-sounds");
    o.headless = true;
    app::GameSession session(o, std::make_unique<Quiet>());
    ASSERT_TRUE(session.start());
    eng::World& w = session.world();
    w.settings()["rimStation"] = true;  // the chain with every scene on it
    w.frame(1.0f / 60);
    for (std::string next = w.nextOnChain(); !next.empty(); next = w.nextOnChain()) {
        const std::vector<std::string> ahead = eng::nearSounds(w);
        const std::string from = w.sceneName();
        ASSERT_TRUE(w.loadSceneNow(next));
        w.frame(1.0f / 60);
        std::set<std::string> plays;
        for (const eng::GameObject* root : w.roots()) soundsOf(*root, plays);
        for (const std::string& sound : plays)
            EXPECT_TRUE(std::binary_search(ahead.begin(), ahead.end(), sound))
                << next << " plays \"" << sound << "\", not made while " << from << " showed";
    }
    EXPECT_EQ(w.sceneName(), w.buildOrder().back());
}

}  // namespace
