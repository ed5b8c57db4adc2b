// The house ad end to end, against the reference deployment of its web service: the
// answers of services/promo/ served by the Debian nginx, started by scripts/promo.sh.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"

namespace {

using nlohmann::json;

int freeLoopbackPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The reference deployment on a free loopback port, for as long as the test runs.
class PromoService {
public:
    explicit PromoService(const std::filesystem::path& runDir) : runDir_(runDir) {
        port = freeLoopbackPort();
        const std::string start = fixture::source("scripts/promo.sh").string() + " start " + std::to_string(port) + " " +
                                  runDir_.string() + " > " + (runDir_.string() + ".out");
        started = std::system(start.c_str()) == 0;
    }
    ~PromoService() {
        if (started) std::system((fixture::source("scripts/promo.sh").string() + " stop " + runDir_.string()).c_str());
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    int port = 0;
    bool started = false;

private:
    std::filesystem::path runDir_;
};

const json* object(const json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(PromoService, TheReferenceDeploymentShowsTheHouseAdAndInstallOpensItsLink) {
    auto dir = fixture::tempDir("promo");
    PromoService service(dir / "nginx");
    ASSERT_TRUE(service.started) << fixture::readFile(dir / "nginx.out");

    std::ofstream(dir / "config.json") << json{{"crossPromotionBase", service.base()}, {"internet", true}}.dump();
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

    const std::string link = fixture::readFile(fixture::source("services/promo/answers/7/link"));
    std::vector<std::string> analytics, urls;
    std::vector<json> dumps;
    for (const json& e : fixture::readTrace(dir / "trace.jsonl")) {
        if (e["event"] == "analytics") analytics.push_back(e["id"]);
        if (e["event"] == "url") urls.push_back(e["url"]);
        if (e["event"] == "dump") dumps.push_back(e);
        EXPECT_NE(e["event"], "error") << e;
    }
    std::sort(analytics.begin(), analytics.begin() + std::min<size_t>(2, analytics.size()));
    std::vector<std::string> expected = {"Image is Loaded:Image is Loaded:1", "The Game Link is :" + link + ":1",
                                         "The People Who see Ad:Dialog Appearance:1",
                                         "The People Who Press Install Button:Cross Button Press:1"};
    EXPECT_EQ(analytics, expected);
    EXPECT_EQ(urls, std::vector<std::string>{link});
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["game"]["boolyesno"], "true");
    EXPECT_EQ(dumps[0]["game"]["texture"], (json{{"width", 600}, {"height", 400}}));
    EXPECT_NEAR((*object(dumps[0], "Canvas/HouseAdPanel"))["x"].get<double>(), 0, 1e-3);
    EXPECT_LT((*object(dumps[1], "Canvas/HouseAdPanel"))["x"].get<double>(), -11000);
}

}  // namespace
