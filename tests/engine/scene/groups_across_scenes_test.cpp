// The content check across scenes: a group reached by a stored child index keeps its
// children in every scene, and never has fewer than the bar that picks the index.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/scene/content_check.h"
#include "engine/scene/registry.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

// Button k of "Bar" stores k - 1, and "Lights" shows that child, here and in later scenes.
class Chooser : public eng::Behaviour {};

// The rule ties two groups together: "Lights" must have at least one child for each child of
// "Bar". It is registered before any test runs, since the scenes name the type.
const bool registered = [] {
    eng::Registry::global().add<Chooser>("TestChooser").needs({.object = "Lights", .childPerChildOf = "Bar"});
    return true;
}();

class GroupsAcrossScenes : public WorldTest {
protected:
    // Written only to obtain the content folder, two levels above the scene file. check() replaces
    // this placeholder before the checker reads it.
    fs::path content = traced.writeScene("Choose", "{}").parent_path().parent_path();

    // Writes a small content folder from the given object lists, runs the checker over it and
    // returns its errors as one text.
    std::string check(const std::string& choose, const std::string& show, const std::string& pieces = "") {
        // Choose is listed before Show, which makes Show the later scene that is compared with the
        // earlier one.
        std::ofstream(content / "scenes" / "build.json") << R"(["Choose", "Show"])";
        // The controller's entry ends in a comma, so the spliced-in text must hold at least one
        // object or the JSON is invalid.
        std::ofstream(content / "scenes" / "Choose.json") << R"({"objects": [{"name": "Controller",
            "behaviours": [{"type": "TestChooser"}]}, )" + choose + "]}";
        std::ofstream(content / "scenes" / "Show.json") << R"({"objects": [)" + show + "]}";
        // Supplies an empty sound list. One test counts every reported line, so an error about
        // anything but the groups would upset it.
        fs::create_directories(content / "sounds");
        std::ofstream(content / "sounds" / "sounds.json") << "{}";
        // Without pieces the folder is not made at all, and the scenes are compared only with each
        // other.
        if (!pieces.empty()) {
            fs::create_directories(content / "pieces");
            std::ofstream(content / "pieces" / "car.json") << pieces;
        }
        std::string all;
        // Each error ends in a newline, so the number of newlines is the number of errors.
        for (auto& e : eng::checkContent(content).errors) all += e + "\n";
        return all;
    }
};

// Bar and Lights have three children each, so the choosing scene satisfies its own rule and faults
// come from what a test changes.
const std::string kBar3 = R"({"name": "Bar", "children": [{"name": "B1"}, {"name": "B2"}, {"name": "B3"}]})";
const std::string kLights3 = R"({"name": "Lights", "children": [{"name": "L1"}, {"name": "L2"}, {"name": "L3"}]})";

TEST_F(GroupsAcrossScenes, ALaterSceneWithFewerOrOtherChildrenIsAFaultNamingBothScenes) {
    // Each case gives the objects of the later scene and the complete list of faults expected from
    // it; an empty list means the check must report nothing.
    struct Case {
        const char* what;
        std::string show;
        std::vector<std::string> faults;
    } cases[] = {
        {"the same group in the showcase, under each car", R"({"name": "Car1", "children": [)" + kLights3 + R"(]},
                {"name": "Car2", "children": [)" + kLights3 + "]}", {}},
        {"one child short: an index from the bar points past it",
         R"({"name": "Car1", "children": [)" + kLights3 + R"(]},
            {"name": "Car2", "children": [{"name": "Lights", "children": [{"name": "L1"}, {"name": "L2"}]}]})",
         {"Show.json: Car2/Lights: children differ from Choose.json: Lights, where a child index into it is stored: "
          "expected [L1, L2, L3], found [L1, L2]",
          "Show.json: Car2/Lights: has 2 children, but the 3 children of \"Bar\" in Choose.json store a child index "
          "into it (for TestChooser)"}},
        {"the same children in another order: the stored index shows another variant",
         R"({"name": "Lights", "children": [{"name": "L2"}, {"name": "L1"}, {"name": "L3"}]})",
         {"Show.json: Lights: children differ from Choose.json: Lights, where a child index into it is stored: "
          "expected [L1, L2, L3], found [L2, L1, L3]"}},
        {"no child at all, twice in one scene: one fault for the scene",
         R"({"name": "Car1", "children": [{"name": "Lights"}]}, {"name": "Car2", "children": [{"name": "Lights"}]})",
         {"Show.json: Car1/Lights (and 1 more of that name): children differ from Choose.json: Lights, where a child "
          "index into it is stored: expected [L1, L2, L3], found []",
          "Show.json: Car1/Lights (and 1 more of that name): has 0 children, but the 3 children of \"Bar\" in "
          "Choose.json store a child index into it (for TestChooser)"}},
    };
    for (const Case& c : cases) {
        // The choosing scene is the same in every round, and check() overwrites both scene files,
        // so the cases do not affect one another.
        std::string all = check(kBar3 + ", " + kLights3, c.show);
        // The added newline makes the match reach the end of the error, so a message with extra
        // text after the expected part does not pass.
        for (const std::string& fault : c.faults) EXPECT_NE(all.find(fault + "\n"), std::string::npos) << c.what << "\n--- got:\n" << all;
        // Together with the search above this makes the list exact: a second report of the same
        // fault, or an unrelated one, raises the count.
        EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), long(c.faults.size())) << c.what << "\n--- got:\n" << all;
    }
}

// In the choosing scene, every car's group counts, not just the one the scene's check looked up.
TEST_F(GroupsAcrossScenes, EveryGroupOfTheChoosingSceneIsHeldToItsBar) {
    // Car1's group is complete and so is the one in Show, which leaves Car2's single light as the
    // fault to find. A check that stopped at the first "Lights" would miss it.
    std::string all = check(kBar3 + R"(, {"name": "Car1", "children": [)" + kLights3 + R"(]},
        {"name": "Car2", "children": [{"name": "Lights", "children": [{"name": "L1"}]}]})", kLights3);
    EXPECT_NE(all.find("Choose.json: Car2/Lights: has 1 children, but the 3 children of \"Bar\" in Choose.json"),
              std::string::npos) << all;
}

// A group a piece holds to its children is compared with the piece; its count still across scenes.
TEST_F(GroupsAcrossScenes, AGroupHeldByAPieceIsNotReportedTwice) {
    // The piece lists "Car/Lights" under sameChildren, so it too lays down the children of Lights.
    // The later scene has one child of three and breaks both the piece's list and the bar's count.
    std::string all = check(kBar3 + ", " + kLights3, R"({"name": "Lights", "children": [{"name": "L1"}]})",
                            R"({"objects": [{"name": "Car", "children": [)" + kLights3 + R"(]}], "sameChildren": ["Car/Lights"]})");
    EXPECT_NE(all.find("Show.json: Lights: children differ from piece \"car\""), std::string::npos) << all;
    EXPECT_NE(all.find("Show.json: Lights: has 1 children"), std::string::npos) << all;
    // The difference in children is already told against the piece, so the wording used for a
    // comparison between scenes must not appear as well.
    EXPECT_EQ(all.find("where a child index into it is stored"), std::string::npos) << all;
}

}  // namespace
