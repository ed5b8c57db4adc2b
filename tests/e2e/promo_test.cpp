// The house ad end to end, against the reference deployment of its web service: the
// answers of services/promo/ served by the Debian nginx, started by scripts/promo.sh.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"
#include "promo_service.h"

namespace {

using nlohmann::json;

// Finds the first object with exactly this path, or null. The pointer leads into dump, so dump
// must outlive it.
const json* object(const json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(PromoService, TheReferenceDeploymentShowsTheHouseAdAndInstallOpensItsLink) {
    auto dir = fixture::tempDir("promo");
    fixture::PromoService service(dir / "nginx");
    // PromoService writes the start script's output to the run folder's name plus ".out", so a
    // failed start shows its reason here.
    ASSERT_TRUE(service.started) << fixture::readFile(dir / "nginx.out");

    // The port is picked when the service is made, so the config can only be written after that.
    std::ofstream(dir / "config.json") << json{{"crossPromotionBase", service.base()}, {"internet", true}}.dump();
    // The first dump comes 1.2 s after AskBtn is tapped, with the ad up; the second comes 1.2 s
    // after Install.
    std::ofstream(dir / "promo.script") << "wait 0.5\n"
                                           "tap AskBtn\n"
                                           "wait 1.2\n"
                                           "dump\n"
                                           "tap Install\n"
                                           "wait 1.2\n"
                                           "dump\n";
    app::Options o;
    o.headless = true;
    o.content = fixture::source("tests/fixtures/promo");
    o.scene = "Promo";
    o.script = dir / "promo.script";
    o.trace = dir / "trace.jsonl";
    o.dataDir = dir / "data";
    o.config = dir / "config.json";
    ASSERT_EQ(app::runHeadless(o), 0);

    // The expected link is read from the reference answers that the service was started with, so
    // changing the answer there needs no change here.
    const std::string link = fixture::readFile(fixture::source("services/promo/answers/7/link"));
    std::vector<std::string> analytics, urls;
    std::vector<json> dumps;
    for (const json& e : fixture::readTrace(dir / "trace.jsonl")) {
        if (e["event"] == "analytics") analytics.push_back(e["id"]);
        if (e["event"] == "url") urls.push_back(e["url"]);
        if (e["event"] == "dump") dumps.push_back(e);
        EXPECT_NE(e["event"], "error") << e;
    }
    // The first two events may come in either order, so only they are sorted: "Image" goes before
    // "The". The min keeps the sort inside the list when fewer than two arrived. The later events
    // must keep their order.
    std::sort(analytics.begin(), analytics.begin() + std::min<size_t>(2, analytics.size()));
    std::vector<std::string> expected = {"Image is Loaded:Image is Loaded:1", "The Game Link is :" + link + ":1",
                                         "The People Who see Ad:Dialog Appearance:1",
                                         "The People Who Press Install Button:Cross Button Press:1"};
    EXPECT_EQ(analytics, expected);
    // Exactly one address may be opened, by the tap on Install.
    EXPECT_EQ(urls, std::vector<std::string>{link});
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["game"]["boolyesno"], "true");
    EXPECT_EQ(dumps[0]["game"]["texture"], (json{{"width", 600}, {"height", 400}}));
    EXPECT_NEAR((*object(dumps[0], "Canvas/HouseAdPanel"))["x"].get<double>(), 0, 1e-3);
    // The panel's x tells shown from hidden: about 0 in the first dump, beyond -11000 to the left
    // once Install was tapped.
    EXPECT_LT((*object(dumps[1], "Canvas/HouseAdPanel"))["x"].get<double>(), -11000);
}

// The house-ad picture of scripts/screenshots.sh, its script played as that script plays it
// against the same service, the picture written to a scratch folder.
TEST(PromoService, TheScreenshotScriptTakesTheHouseAdPicture) {
    auto dir = fixture::tempDir("promo_shot");
    fixture::PromoService service(dir / "nginx");
    ASSERT_TRUE(service.started) << fixture::readFile(dir / "nginx.out");
    std::ofstream(dir / "config.json") << json{{"crossPromotionBase", service.base()}, {"internet", true}}.dump();
    std::string script = fixture::readFile(fixture::source("docs/screenshots-promo.script"));
    const std::string picture = "docs/screenshots/promo-dialog.png";
    // The script names the picture's place in the docs. Its first mention is swapped for a scratch
    // path, so the test leaves the docs untouched; replace would throw if the name were not found,
    // hence the ASSERT.
    size_t at = script.find(picture);
    ASSERT_NE(at, std::string::npos) << "the script no longer takes " << picture;
    script.replace(at, picture.size(), (dir / "promo.png").string());
    std::ofstream(dir / "shot.script") << script;
    app::Options o;
    o.headless = true;
    o.content = fixture::source("tests/fixtures/promo");
    o.scene = "Promo";
    o.script = dir / "shot.script";
    o.trace = dir / "trace.jsonl";
    o.dataDir = dir / "data";
    o.config = dir / "config.json";
    o.seed = 5;
    ASSERT_EQ(app::runHeadless(o), 0);
    for (const json& e : fixture::readTrace(dir / "trace.jsonl")) EXPECT_NE(e["event"], "error") << e;
    // The existence check must come first, since file_size throws for a file that is not there.
    // The size is only a floor against an empty or cut-off picture; its pixels are not compared.
    EXPECT_TRUE(std::filesystem::exists(dir / "promo.png") && std::filesystem::file_size(dir / "promo.png") > 1000);
}

}  // namespace
