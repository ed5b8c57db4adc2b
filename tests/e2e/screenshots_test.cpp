// The screenshot run of scripts/screenshots.sh, played as that script plays it (its pieces
// in docs/shots/ before the road's, joined in the chain's order with the rim station on),
// with every picture written to a scratch folder: it plays to its end without a fault and
// takes every picture it names, so a station added to the chain keeps it whole.
#include "road_fixture.h"

#include <set>

namespace {

using namespace road;

TEST(Screenshots, TheChainRunTakesEveryPictureItNames) {
    const json rims = {{"rimStation", true}};
    roadscript::Road run = roadscript::assemble({.content = fixture::source("content"),
                                                 .pieces = {fixture::source("docs/shots"), fixture::source("tests/e2e/road")},
                                                 .settings = rims});
    ASSERT_EQ(run.error, "");
    auto dir = fixture::tempDir("screenshots");
    // Every picture into the scratch folder, by its own file name.
    std::string script;
    std::set<std::string> pictures;
    std::istringstream in(run.text);
    for (std::string line; std::getline(in, line);) {
        const std::string command = "screenshot ";
        if (line.rfind(command, 0) == 0) {
            std::string name = std::filesystem::path(line.substr(command.size())).filename().string();
            EXPECT_TRUE(pictures.insert(name).second) << name << " is taken twice";
            line = command + (dir / name).string();
        }
        script += line + "\n";
    }
    EXPECT_GE(pictures.size(), 40u);
    game::resetGameForTests();
    Trip t(script, "", 1.0f / 60, "screenshots", rims);
    EXPECT_EQ(t.code, 0);
    for (const json& e : t.where([](const json& e) { return e["event"] == "error"; })) ADD_FAILURE() << e;
    for (const std::string& name : pictures) {
        std::filesystem::path file = dir / name;
        EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 1000) << name;
    }
    EXPECT_EQ(t.where(scene("1Menu")).size(), 2u) << "the run ends home";
}

}  // namespace
