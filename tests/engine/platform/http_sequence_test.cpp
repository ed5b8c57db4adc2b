// A timed step sequence that waits for a web answer: the frames go on while the request is
// out, and the sequence takes its next step with the status and body (or the error).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/platform/http.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

namespace {

class Fetcher : public eng::Behaviour {
public:
    eng::HttpClient* http = nullptr;
    std::string url;
    std::shared_ptr<eng::HttpRequest> answer;
    long long askedAt = -1, answeredAt = -1;

    eng::Task fetch() {
        askedAt = time().frameCount;
        auto request = http->getText(url);
        co_await eng::until([&request] { return request->done; });
        answer = request;
        answeredAt = time().frameCount;
    }
};

struct Case {
    const char* route;
    int status;
    bool ok;
};

class HttpSequence : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        server_.Get("/status", [](const httplib::Request&, httplib::Response& res) { res.set_content("true", "text/plain"); });
        server_.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop that comes before the server is listening is lost, and the join then
        // waits forever: start only once it listens.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(server_.is_running());
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
    }
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_P(HttpSequence, AnswerReachesTheWaitingSequenceWhileFramesRun) {
    eng::World world;
    world.platform().echoLog = false;
    eng::HttpClient http;
    auto* f = world.createObject("Fetcher")->add<Fetcher>();
    f->http = &http;
    f->url = "http://127.0.0.1:" + std::to_string(port_) + GetParam().route;
    world.frame(1 / 60.f);
    f->startSequence(f->fetch());
    // Each frame polls once and never waits; the loop is bounded in frames and time.
    for (int i = 0; i < 2000 && !f->answer; ++i) {
        world.frame(1 / 60.f);
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(f->answer);
    EXPECT_GT(f->answeredAt, f->askedAt);
    EXPECT_EQ(f->answer->status, GetParam().status);
    EXPECT_EQ(f->answer->ok(), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(f->answer->body, "true");
    } else {
        EXPECT_FALSE(f->answer->error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, HttpSequence,
                         testing::Values(Case{"/status", 200, true}, Case{"/gone", 404, false}));

}  // namespace
