// The worked example of docs/adding-a-station.md, proven: a polishing station that exists
// only in the test tree (tests/e2e/toy_station/: its folder polish/, its scene, its road
// piece), put on a copy of the game's content by one line of the chain after the mirror,
// passes the content check and plays through the whole road, both cars, to the end.
#include "road_fixture.h"

#include "engine/scene/build_order.h"

namespace game {
void registerPolish(eng::Registry&);
}

namespace {

using namespace road;
namespace fs = std::filesystem;

const fs::path kToy = fixture::source("tests/e2e/toy_station");

// The game's content with the toy's scene and its line in the chain after the mirror.
fs::path contentWithToy() {
    fs::path dir = fixture::tempDir("toy_content");
    fs::create_directories(dir / "scenes");
    for (const char* shared : {"art", "sounds", "pieces", "fonts", "settings.json"})
        fs::create_symlink(fixture::source("content") / shared, dir / shared);
    for (auto& e : fs::directory_iterator(fixture::source("content/scenes"))) fs::copy(e.path(), dir / "scenes");
    fs::copy(kToy / "scenes/7Polishing.json", dir / "scenes");
    std::string chain = fixture::readFile(dir / "scenes/build.json");
    const std::string mirror = "  \"7MirrorRepairing\",\n";
    size_t at = chain.find(mirror);
    if (at == std::string::npos) ADD_FAILURE() << "build.json has no line " << mirror;
    else chain.insert(at + mirror.size(), "  \"7Polishing\",\n");
    fs::remove(dir / "scenes/build.json");
    std::ofstream(dir / "scenes/build.json") << chain;
    return dir;
}

TEST(ToyStation, OneChainLineAndItsFolderPutTheStationOnTheWholeRoad) {
    game::registerGameTypes(eng::Registry::global());
    game::registerPolish(eng::Registry::global());
    const fs::path content = contentWithToy();
    std::string faults;
    for (const std::string& e : eng::checkContent(content).errors) faults += e + "\n";
    EXPECT_EQ(faults, "");

    roadscript::Road road = roadscript::assemble({.content = content, .pieces = {kToy / "road", fixture::source("tests/e2e/road")}});
    ASSERT_EQ(road.error, "");
    game::resetGameForTests();
    Trip r(road.text, "", 1.0f / 60, "toy_road", json::object(), content);
    EXPECT_EQ(r.code, 0);
    for (const json& e : r.where([](const json& e) { return e["event"] == "error"; })) ADD_FAILURE() << e;

    std::vector<std::string> loaded;
    for (auto& e : r.where([](const json& e) { return e["event"] == "scene" && !e.contains("request"); }))
        loaded.push_back(e["name"]);
    ASSERT_EQ(std::count(loaded.begin(), loaded.end(), "7Polishing"), 2) << "once for each car";
    for (size_t i = 0; i < loaded.size(); ++i)
        if (loaded[i] == "7Polishing") {
            EXPECT_EQ(loaded[i - 1], "7MirrorRepairing");
            EXPECT_EQ(loaded[i + 1], "8TyreRepair") << "its Next goes on along the chain";
        }
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "14Final"), 2);
    EXPECT_EQ(loaded.back(), "1Menu");
}

// The page shows the example as the test builds it: every file of the toy, whole.
TEST(ToyStation, TheAddingAStationPageShowsEveryFileOfTheExampleWhole) {
    const std::string page = fixture::readFile(fixture::source("docs/adding-a-station.md"));
    for (const char* file : {"polish/polish_obj.h", "polish/polish_obj.cpp", "polish/polish_drag.h",
                             "polish/polish_drag.cpp", "polish/register.cpp", "scenes/7Polishing.json",
                             "road/7Polishing.script"}) {
        std::string text = fixture::readFile(kToy / file);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        EXPECT_NE(page.find("`" + std::string(file) + "`"), std::string::npos) << file << " is not named";
        EXPECT_NE(page.find(text), std::string::npos) << file << " differs from the page";
    }
}

}  // namespace

