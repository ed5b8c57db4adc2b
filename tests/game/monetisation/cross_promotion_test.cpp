// The house ad against a real web server on loopback: the fetcher's three answers, the
// dialog that shows them and stops play until it is closed, and every broken or hostile
// answer taking the video path with nothing shown.
#include "tests/game/game_world.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/http.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"

namespace {

namespace fs = std::filesystem;
using gametest::GameWorld;
using game::GameManager;

const fs::path kPromoContent = CARSERVICE_SOURCE_DIR "/tests/fixtures/promo";
const fs::path kAnswers = CARSERVICE_SOURCE_DIR "/services/promo/answers/7";
// Its id is the applicationId that open() sets, so a house ad with this link would promote the
// running game to its own player. kOtherApp differs only in the id.
const std::string kOwnPage = "https://play.google.com/store/apps/details?id=com.plombwixo.carservice";
const std::string kOtherApp = "https://play.google.com/store/apps/details?id=com.plombwixo.truckwash";

// Binary mode keeps picture bytes unchanged where text mode would translate line ends. A file that
// cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string readAnswer(const char* file) { return readFile(kAnswers / file); }

// What the server says to each of the three requests; a test sets it before the fetch.
struct Answer {
    int status = 200;
    std::string body;
    std::string type = "text/plain";
    // Only Plain sends body and type; the other kinds ignore them and produce their own answer in
    // serve().
    enum class Kind { Plain, Endless, Huge, Hang, RedirectToFile } kind = Kind::Plain;
};

// Handlers run on the server's own threads and read the three public answers by reference without
// a lock, so change an answer only while no fetch is under way. The mutex guards the counters of
// gather() and the release flag.
class PromoServer {
public:
    PromoServer() {
        route("/zanty-ads/api/getAdStatus", status);
        route("/zanty-ads/api/getAdPs", link);
        route("/zanty-ads/api/getAdImg", image);
        // The port is bound here, before the thread starts, so base() is right as soon as the
        // constructor returns. Letting the system pick a free port keeps tests run in parallel
        // from colliding.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop(), so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the server loop runs would be lost, and the join would wait forever.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PromoServer() {
        {
            // The flag is set under the lock so that a handler about to wait cannot miss it.
            // Handlers must be released before stop() and join(), or teardown would sit out the
            // rest of a Hang answer's five seconds.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    Answer status{200, "true"};
    Answer link{200, kOtherApp};
    Answer image{200, readAnswer("picture.png"), "image/png"};
    // Atomic because requests arrive on several threads. It is raised before the id is checked, so
    // even a malformed request counts.
    std::atomic<int> requests{0};
    // Holds every answer until all three requests are in at once (or a second has passed).
    bool waitForAllThree = false;
    int mostAtOnce = 0;

private:
    void route(const char* path, Answer& answer) {
        server_.Get(path, [this, &answer](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            // A request without id=7 gets a 404, so the tests that show the dialog also prove that
            // the fetcher sends the id.
            if (req.get_param_value("id") != "7") {
                res.status = 404;
                return;
            }
            if (waitForAllThree) gather();
            serve(answer, res);
        });
    }
    void gather() {
        std::unique_lock lock(mutex_);
        ++inFlight_;
        mostAtOnce = std::max(mostAtOnce, inFlight_);
        wake_.notify_all();
        // The third arrival has already notified, so the two waiting ones wake and find the
        // condition true. The count is never lowered, so later requests pass straight through.
        wake_.wait_for(lock, std::chrono::seconds(1), [this] { return inFlight_ >= 3 || released_; });
    }
    void serve(const Answer& a, httplib::Response& res) {
        res.status = a.status;
        switch (a.kind) {
            case Answer::Kind::Plain: res.set_content(a.body, a.type); break;
            case Answer::Kind::Endless:
                // The provider never calls done(), so the body has no end and no declared length.
                // Only the client's own limits, or its hanging up, can finish it.
                res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                    static const std::string chunk(4096, 't');
                    return sink.write(chunk.data(), chunk.size());
                });
                break;
            case Answer::Kind::Huge:
                // The full 52,428,800 bytes are announced up front, then sent in slices of at most
                // 64 KiB. Here length is what remains, so the last slice does not run over.
                res.set_content_provider(size_t(50) << 20, "text/plain", [](size_t, size_t length, httplib::DataSink& sink) {
                    static const std::string chunk(65536, 't');
                    return sink.write(chunk.data(), std::min(length, chunk.size()));
                });
                break;
            case Answer::Kind::Hang: {
                std::unique_lock lock(mutex_);
                // Five seconds is well past the client's one-second limit, and waiting gives up
                // the mutex meanwhile. The "true" sent afterwards would be a good answer, so only
                // its lateness spoils it.
                wake_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
                res.set_content("true", "text/plain");
                break;
            }
            // set_redirect() puts a redirect status in place of the one set above. The client must
            // not follow it to a local file.
            case Answer::Kind::RedirectToFile: res.set_redirect("file:///etc/hostname"); break;
        }
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int inFlight_ = 0;
    bool released_ = false;
};

// The fixture scene: a fetcher, a button that asks for the dialog, the dialog panel parked
// out of view, and a car to show whether play goes on.
class Promo : public ::testing::Test, public GameWorld {
protected:
    Promo() : GameWorld(kPromoContent) {
        // Generous in the game; short here so a hanging server costs the test a second.
        eng::HttpLimits limits;
        limits.totalTimeoutMs = 1000;
        limits.lowSpeedSeconds = 1;
        http.setLimits(limits);
    }
    // The client, the base address and the store host are set before the scene loads, so its
    // objects find them from their first frame. Answers are then polled after each frame, on the
    // test's own thread.
    void open(std::string base, bool online = true) {
        world->platform().http = &http;
        world->platform().internetOverride = online;
        world->platform().applicationId = "com.plombwixo.carservice";
        world->settings()["crossPromotionBase"] = std::move(base);
        world->settings()["storeWebHost"] = "play.google.com";
        installMonetisation();
        ASSERT_TRUE(world->loadSceneNow("Promo"));
        drive->afterFrame = [this] { http.poll(); };
    }
    // Frames run until the fetches are over (each frame polls once and never waits).
    void fetch() {
        drive->frames(2);  // the fetcher starts and asks
        // The cap makes a fetch that never ends fail the test's checks instead of hanging the run.
        for (int i = 0; i < 3000 && http.busy(); ++i) {
            drive->frames(1);
            http.settle(0.005);
        }
        drive->frames(2);  // the sequences take their step after the answers
    }
    void ask() {
        drive->tap("AskBtn");
        // The dialog needs 0.9 s in all, so this leaves 0.3 s in which it is at rest and play is
        // stopped.
        drive->wait(1.2);  // 0.2 s delay and 0.7 s slide-in
    }

    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (auto& e : traced("analytics")) out.push_back(e["id"]);
        return out;
    }
    bool recorded(const std::string& id) {
        auto all = events();
        return std::find(all.begin(), all.end(), id) != all.end();
    }
    int adCalls(std::string_view call) {
        int n = 0;
        for (auto& e : traced("ad")) n += e["call"] == call;
        return n;
    }
    bool logged(std::string_view part) {
        for (auto& e : traced("log"))
            if (e["text"].get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    // The panel has two hidden places: -12, where the scene parks it, and about -11112.95, where
    // closing sends it. A test can therefore tell a dialog never shown from one shown and closed;
    // 0 is in full view.
    float panelX() { return obj("HouseAdPanel")->localPosition().x; }
    float timeScale() { return world->time().timeScale; }

    PromoServer server;
    eng::HttpClient http;
};

TEST_F(Promo, SwitchLinkAndPictureShowTheDialogAndStopPlayUntilClosed) {
    open(server.base());
    fetch();
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.boolyesno, "true");
    EXPECT_EQ(gm.link, kOtherApp);
    ASSERT_TRUE(gm.texture);
    EXPECT_EQ(gm.texture->width, 600);
    EXPECT_EQ(gm.texture->height, 400);

    eng::GameObject* car = obj("Car");
    // At one unit a second on scaled time, the car moves exactly when play does, so its position
    // shows whether the dialog has stopped the game.
    world->tweens().move(car).x(100).time(100);  // play behind the dialog, on scaled time
    auto shade = [this] { return obj("HouseAdShade")->sprite().color.a; };
    EXPECT_EQ(shade(), 0);
    ask();
    EXPECT_NEAR(panelX(), 0, 1e-4);
    EXPECT_NEAR(shade(), 0.55f, 1e-4) << "what lies behind is dimmed";
    EXPECT_EQ(obj("Picture")->sprite().picture, gm.texture);
    EXPECT_EQ(timeScale(), 0);
    const float carX = car->position().x;
    drive->wait(2);
    // Exact equality is meant: at time scale 0 the tween must not move the car at all, though two
    // seconds of frames have run.
    EXPECT_EQ(car->position().x, carX);

    drive->tap("Cross");
    EXPECT_EQ(timeScale(), 1);
    drive->wait(1);
    EXPECT_NEAR(obj("HouseAdPanel")->localPosition().x, -11112.95f, 1e-2);
    EXPECT_EQ(shade(), 0);
    EXPECT_GT(car->position().x, carX);
    EXPECT_TRUE(logged("inside the function"));
    // Only the picture and the link record an event when they arrive; the switch records none.
    // That is why just the first two entries are sorted before comparing.
    std::vector<std::string> expected = {
        "Image is Loaded:Image is Loaded:1", "The Game Link is :" + kOtherApp + ":1",
        "The People Who see Ad:Dialog Appearance:1", "The People Who Press Cross Button:Cross Button Press:1"};
    auto all = events();
    // The three fetches finish in any order; the dialog's events follow in order.
    std::sort(all.begin(), all.begin() + 2);
    std::sort(expected.begin(), expected.begin() + 2);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(adCalls("ShowZantyAd"), 0);
}

TEST_F(Promo, TheThreeFetchesRunSideBySideWhileFramesGoOn) {
    server.waitForAllThree = true;
    open(server.base());
    const auto started = world->time().frameCount;
    fetch();
    EXPECT_EQ(server.mostAtOnce, 3);
    EXPECT_GT(world->time().frameCount - started, 3);
    EXPECT_TRUE(GameManager::Instance().texture);
}

struct Broken {
    const char* what;
    // Runs before open(), so the server already gives the spoiled answer when the fetcher asks.
    std::function<void(PromoServer&)> spoil;
};

class BrokenAnswers : public Promo, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenAnswers, TakeTheVideoPathWithNothingShown) {
    GetParam().spoil(server);
    // This case spoils nothing on the server; it is recognised by its name and sent to a port
    // where no server is expected. Renaming the case without this line would give it good answers,
    // and the dialog would appear.
    open(std::string(GetParam().what) == "connection refused" ? "http://127.0.0.1:1" : server.base());
    fetch();
    ask();
    // Exactly the parked position: the panel has not moved at all, rather than having been shown
    // and closed.
    EXPECT_EQ(panelX(), -12);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(recorded("Ad is not come:Ad is not come:1"));
    EXPECT_FALSE(recorded("The People Who see Ad:Dialog Appearance:1"));
    // The player's request still leads to one video, and a bad answer is not traced as an error.
    EXPECT_EQ(adCalls("ShowZantyAd"), 1);
    EXPECT_TRUE(traced("error").empty());
}

// The switch is on only for exactly "true", so a capital, a space or a line break turns it off.
// The own-page cases show that the game must recognise itself despite another scheme, capitals,
// extra query fields, a fragment or white space around the link.
INSTANTIATE_TEST_SUITE_P(
    Server, BrokenAnswers,
    testing::Values(
        Broken{"capital", [](PromoServer& s) { s.status.body = "True"; }},
        Broken{"line break", [](PromoServer& s) { s.status.body = "true\n"; }},
        Broken{"spaces", [](PromoServer& s) { s.status.body = " true "; }},
        Broken{"status 500", [](PromoServer& s) { s.status.status = 500; }},
        Broken{"connection refused", [](PromoServer&) {}},
        Broken{"endless body", [](PromoServer& s) { s.status.kind = Answer::Kind::Endless; }},
        Broken{"50 MB body", [](PromoServer& s) { s.link.kind = Answer::Kind::Huge; }},
        Broken{"no answer", [](PromoServer& s) { s.status.kind = Answer::Kind::Hang; }},
        Broken{"picture not an image", [](PromoServer& s) { s.image.body = "<html>sorry</html>"; }},
        Broken{"SVG picture", [](PromoServer& s) {
                   // Well-formed artwork with a matching content type, yet it must be turned down
                   // like the HTML page above.
                   s.image.body = readFile(CARSERVICE_SOURCE_DIR "/services/promo/art/house_ad.svg");
                   s.image.type = "image/svg+xml";
               }},
        Broken{"redirect to a file", [](PromoServer& s) { s.status.kind = Answer::Kind::RedirectToFile; }},
        Broken{"own store page", [](PromoServer& s) { s.link.body = kOwnPage; }},
        Broken{"own page as a store link", [](PromoServer& s) { s.link.body = "market://details?id=com.plombwixo.carservice"; }},
        Broken{"own page in capitals", [](PromoServer& s) { s.link.body = "HTTPS://PLAY.GOOGLE.COM/store/apps/details?id=com.plombwixo.carservice"; }},
        Broken{"own page with a field more", [](PromoServer& s) { s.link.body = kOwnPage + "&hl=en#top"; }},
        Broken{"own page and a line break", [](PromoServer& s) { s.link.body = " " + kOwnPage + "\r\n"; }}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in parameter names, so "50 MB
        // body" becomes 50_MB_body. Two cases must not end up with the same name.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(Promo, OfflineAsksNothing) {
    open(server.base(), false);
    fetch();
    ask();
    // The server is up with good answers, so zero requests can only come from the offline setting.
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(recorded("Ad is not come:Ad is not come:1"));
}

TEST_F(Promo, AFailedDownloadSetsNothingAndKeepsAnEarlierPicture) {
    server.image.body = "not a picture";
    open(server.base());
    fetch();
    EXPECT_FALSE(GameManager::Instance().texture);
    EXPECT_FALSE(recorded("Image is Loaded:Image is Loaded:1"));
    EXPECT_TRUE(logged("house ad picture not loaded"));

    server.image.body = readAnswer("picture.png");
    // The game's class state outlives the scene load, so this second round starts from what the
    // first one left.
    ASSERT_TRUE(world->loadSceneNow("Promo"));  // the fetcher starts again
    fetch();
    auto loaded = GameManager::Instance().texture;
    ASSERT_TRUE(loaded);

    // The switch still answers "true" while the picture and the link fail, so the dialog can open
    // only with the values kept from the round before.
    server.image.status = 500;
    server.link.status = 500;
    ASSERT_TRUE(world->loadSceneNow("Promo"));
    fetch();
    // Compares pointers: the very same picture object must still be there, not an equal one loaded
    // again.
    EXPECT_EQ(GameManager::Instance().texture, loaded);
    EXPECT_EQ(GameManager::Instance().link, kOtherApp);
    ask();
    EXPECT_NEAR(panelX(), 0, 1e-4);
}

struct InstallCase {
    std::string link;
    bool opens;
};

class Install : public Promo, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(Install, OpensTheLinkOnlyWhenTheAllowlistTakesIt) {
    server.link.body = GetParam().link;
    open(server.base());
    fetch();
    ask();
    // The dialog opens for refused links as well; the allowlist is applied when Install is tapped,
    // not when the link is fetched.
    ASSERT_EQ(timeScale(), 0);
    drive->tap("Install");
    EXPECT_EQ(timeScale(), 1);
    // The second part is the same as for the cross button, so only the first part tells the two
    // taps apart.
    EXPECT_TRUE(recorded("The People Who Press Install Button:Cross Button Press:1"));
    auto urls = traced("url");
    if (GetParam().opens) {
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0]["url"], GetParam().link);
    } else {
        // A refused link still closes the dialog and restarts time; it is logged instead of traced
        // as opened.
        EXPECT_TRUE(urls.empty());
        EXPECT_TRUE(logged("url refused"));
    }
}

// The ids ending in carservice2 and carservice.kids begin with the game's own id, so the check for
// the own page must compare the whole id, not a prefix.
INSTANTIATE_TEST_SUITE_P(Links, Install,
                         testing::Values(InstallCase{kOtherApp, true},
                                         InstallCase{"market://details?id=com.plombwixo.truckwash", true},
                                         InstallCase{"market://details?id=com.plombwixo.carservice2", true},
                                         InstallCase{"https://play.google.com/store/apps/details?hl=en&id=com.plombwixo.carservice.kids", true},
                                         InstallCase{"javascript:alert(1)", false},
                                         InstallCase{"file:///etc/passwd", false},
                                         InstallCase{"--help", false}));

struct EarlyTap {
    const char* button;
    // The slide-in runs from 0.2 s to 0.9 s after the tap, so 0.45 and 0.8 fall 0.25 s and 0.6 s
    // into it.
    double after;  // seconds after the ask: the panel is in view but still moving
};

class EarlyClose : public Promo, public ::testing::WithParamInterface<EarlyTap> {};

// Whichever comes last, the close or the end of the slide-in, a closed dialog leaves
// time running.
TEST_P(EarlyClose, ADialogClosedWhileSlidingInLeavesTimeRunning) {
    open(server.base());
    fetch();
    world->platform().urls = nullptr;  // install: only the time scale matters here
    drive->tap("AskBtn");
    drive->wait(GetParam().after);
    drive->tap(GetParam().button);
    // Runs well past the moment the slide-in would have ended, so a late step of it that stopped
    // time would show here.
    drive->wait(2);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_NEAR(panelX(), -11112.95f, 1e-2);
    // The appearance event belongs to a finished slide-in, so a dialog closed on the way must not
    // record it.
    EXPECT_FALSE(recorded("The People Who see Ad:Dialog Appearance:1"));
}

INSTANTIATE_TEST_SUITE_P(Taps, EarlyClose,
                         testing::Values(EarlyTap{"Cross", 0.45}, EarlyTap{"Cross", 0.8}, EarlyTap{"Install", 0.45},
                                         EarlyTap{"Install", 0.8}));

}  // namespace
