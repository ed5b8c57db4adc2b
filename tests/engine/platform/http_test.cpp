/*
 * Runs eng::HttpClient against a live local server and checks the text, pixels, status or error
 * that each request ends with. SetUp registers the routes, binds a port and starts the server
 * thread; a test then starts a request and passes it to drive, which polls until it is done. Slow
 * routes wait on stopCv_ under mutex_, so TearDown can wake them through stopping_ before it joins
 * the thread. Limits have to be set on the client before the request is made.
 */
#include "engine/platform/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/engine/platform/test_images.h"

namespace {

using namespace std::chrono_literals;

// A real HTTP server on 127.0.0.1 with one route per kind of answer, good and bad.
class HttpTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string png = testimg::png(3, 2, testimg::solid(3, 2, 200, 40, 10));
        const std::string jpeg = testimg::jpeg(16, 8, 20, 60, 220);
        const auto serve = [this](const char* route, std::string body, const char* type) {
            // The handler keeps its own copy of the body, because it runs on server threads long
            // after SetUp's locals are gone.
            server_.Get(route, [body, type](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, type);
            });
        };
        serve("/text", "hello garage", "text/plain");
        serve("/big", std::string(100 * 1024, 'x'), "text/plain");
        serve("/png", png, "image/png");
        serve("/jpeg", jpeg, "image/jpeg");
        serve("/svg", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>", "image/svg+xml");
        serve("/huge-png", testimg::pngClaiming(100000, 100000), "image/png");
        // Forty bytes cover the PNG signature (8), the whole header chunk (25) and 7 bytes more,
        // so the size is readable but the pixels are missing.
        serve("/broken-png", png.substr(0, 40), "image/png");
        // Twelve bytes end before the frame header, so not even the size can be read.
        serve("/cut-jpeg", jpeg.substr(0, 12), "image/jpeg");
        serve("/broken-jpeg", upToFrameHeader(jpeg), "image/jpeg");
        const auto status = [this](const char* route, int code) {
            server_.Get(route, [code](const httplib::Request&, httplib::Response& res) { res.status = code; });
        };
        status("/missing", 404);
        status("/fail", 500);
        const auto redirect = [this](const char* route, std::string to) {
            server_.Get(route, [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); });
        };
        redirect("/to-text", "/text");
        redirect("/to-file", "file:///etc/passwd");
        redirect("/to-ftp", "ftp://127.0.0.1/passwd");
        // Redirects to itself, so only the client's own cap on redirects ends the request.
        redirect("/loop", "/loop");
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response&) {
            std::unique_lock lock(mutex_);
            // Sends nothing while it waits, and the wait releases the mutex so that TearDown can
            // set the flag. The client's 500 ms total limit ends the request long before the 10 s
            // are up.
            stopCv_.wait_for(lock, 10s, [this] { return stopping_; });
        });
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mutex_);
                // One byte every 200 ms is about 5 bytes a second for up to 10 s: data keeps
                // coming, but too slowly for the low-speed rule.
                for (int i = 0; i < 50 && !stopping_; ++i) {
                    // A failed write means the client has gone, so the handler stops instead of
                    // dripping on.
                    if (!sink.write("x", 1)) return false;
                    stopCv_.wait_for(lock, 200ms, [this] { return stopping_; });
                }
                return false;
            });
        });
        server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                const std::string chunk(8192, 'y');
                // A chunked answer announces no length, so the client has to count bytes as they
                // arrive: eight chunks of 8192 fill the 65536 byte limit and the ninth breaks it.
                // The end at 1 MiB bounds the route if the client never hangs up.
                if (offset >= 1024 * 1024) sink.done();
                else sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        // Binding before the thread starts gives url() its port number at once, and the system's
        // choice of port avoids clashes with other runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop that comes before the server is listening is lost, and the join then
        // waits forever: start only once it listens.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(server_.is_running());
    }

    void TearDown() override {
        {
            // The flag changes under the mutex so that a handler between its check and its wait
            // cannot miss the wake-up. Without this step the join could last until a waiting
            // handler's time runs out.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopCv_.notify_all();
        server_.stop();
        // GoogleTest calls TearDown even when an assertion in SetUp failed, and then the thread
        // may never have started; joining it would throw.
        if (thread_.joinable()) thread_.join();
    }

    // A JPEG cut right after its size: the header check passes, the decoder finds no image.
    static std::string upToFrameHeader(const std::string& jpeg) {
        const size_t sof = jpeg.find("\xff\xc0");
        // The segment length is two bytes, high byte first, and counts itself but not the marker:
        // 00 11 gives 17, so the cut falls 19 bytes after the marker's start. The casts keep bytes
        // above 127 from turning negative where char is signed.
        const size_t length = static_cast<uint8_t>(jpeg[sof + 2]) * 256 + static_cast<uint8_t>(jpeg[sof + 3]);
        return jpeg.substr(0, sof + 2 + length);
    }

    std::string url(const std::string& route) const {
        return "http://127.0.0.1:" + std::to_string(port_) + route;
    }

    // Polls like the frame loop does; the short sleep only gives the real server time.
    static void drive(eng::HttpClient& client, const eng::HttpRequest& request) {
        // The 3000 sleeps of 5 ms add up to at least 15 s, more than the longest total timeout
        // used here (10 s), so the client's own limits should end a request before this loop gives
        // up.
        for (int i = 0; i < 3000 && !request.done; ++i) {
            client.poll();
            if (!request.done) std::this_thread::sleep_for(5ms);
        }
        // A failed ASSERT returns from drive only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(request.done);
        EXPECT_FALSE(client.busy());
    }

    static eng::HttpLimits quickLimits() {
        eng::HttpLimits limits;
        limits.connectTimeoutMs = 2000;
        limits.totalTimeoutMs = 5000;
        return limits;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopCv_;
    // Guarded by mutex_, as server threads read it while the test thread sets it.
    bool stopping_ = false;
};

TEST_F(HttpTest, TextArrivesDirectlyAndThroughHttpRedirect) {
    for (const char* route : {"/text", "/to-text"}) {
        SCOPED_TRACE(route);
        eng::HttpClient client;
        const auto request = client.getText(url(route));
        // Holds before the first poll: the request counts as under way from the moment getText
        // returns.
        EXPECT_TRUE(client.busy());
        drive(client, *request);
        EXPECT_TRUE(request->ok()) << request->error;
        EXPECT_EQ(request->status, 200);
        EXPECT_EQ(request->body, "hello garage");
    }
}

TEST_F(HttpTest, PngAndJpegDecodeToRgba) {
    struct Case { const char* route; int w, h; uint8_t r, g, b; };
    for (const Case& c : {Case{"/png", 3, 2, 200, 40, 10}, Case{"/jpeg", 16, 8, 20, 60, 220}}) {
        SCOPED_TRACE(c.route);
        eng::HttpClient client;
        const auto request = client.getImage(url(c.route));
        drive(client, *request);
        ASSERT_TRUE(request->ok()) << request->error;
        EXPECT_TRUE(request->body.empty());
        const eng::Image& img = request->image;
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(c.w * c.h * 4));
        // Index of the last pixel's red byte, for example 24 - 4 = 20 in the 3x2 picture. Checking
        // the last pixel shows that decoding reached the end.
        const size_t last = img.rgba.size() - 4;  // JPEG is lossy: compare loosely
        EXPECT_NEAR(img.rgba[last + 0], c.r, 6);
        EXPECT_NEAR(img.rgba[last + 1], c.g, 6);
        EXPECT_NEAR(img.rgba[last + 2], c.b, 6);
        EXPECT_EQ(img.rgba[last + 3], 255);
    }
}

TEST_F(HttpTest, BadAnswersEndAsErrors) {
    struct Case {
        const char* route;
        bool image;
        int status;
        const char* error;  // part of the expected error text
        long totalTimeoutMs = 5000;
        long lowSpeedSeconds = 5;
    };
    // The expected status is the last one received: 0 when no header ever came (/hang), 302 when
    // the redirect itself was refused, and 200 when the failure came later, in the body or the
    // decoder. /drip raises the total timeout to 10 s and cuts the low-speed time to 1 s, so
    // slowness is what trips, not the total.
    const Case cases[] = {
        {"/missing", false, 404, "HTTP status 404"},
        {"/fail", true, 500, "HTTP status 500"},
        {"/hang", false, 0, "timed out", 500},
        {"/drip", false, 200, "too slow", 10000, 1},
        {"/endless", false, 200, "larger than the 65536 byte limit"},
        {"/big", false, 200, "larger than the 65536 byte limit"},
        {"/to-file", false, 302, "\"file\" not supported"},
        {"/to-ftp", false, 302, "\"ftp\" not supported"},
        {"/loop", false, 302, "redirects"},
        {"/text", true, 200, "not a PNG or JPEG"},
        {"/svg", true, 200, "not a PNG or JPEG"},
        {"/huge-png", true, 200, "too large: 100000x100000"},
        {"/broken-png", true, 200, "PNG not"},
        {"/cut-jpeg", true, 200, "JPEG header unreadable"},
        {"/broken-jpeg", true, 200, "JPEG not decodable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        eng::HttpClient client;
        eng::HttpLimits limits = quickLimits();
        limits.totalTimeoutMs = c.totalTimeoutMs;
        limits.lowSpeedSeconds = c.lowSpeedSeconds;
        client.setLimits(limits);
        const auto request = c.image ? client.getImage(url(c.route)) : client.getText(url(c.route));
        drive(client, *request);
        EXPECT_FALSE(request->ok());
        EXPECT_EQ(request->status, c.status);
        EXPECT_NE(request->error.find(c.error), std::string::npos) << request->error;
        // A failed request hands out nothing partial, even for /endless or /drip, where part of
        // the body had already arrived.
        EXPECT_TRUE(request->body.empty());
        EXPECT_TRUE(request->image.rgba.empty());
    }
}

TEST_F(HttpTest, RefusedPortAndForeignSchemesFailWithoutStatus) {
    // A port that was free a moment ago: nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for any free one, and getsockname reads back which it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(probe);
    // The probe socket was closed without ever listening, so a connection to its port is refused.
    // The port is stored in network byte order, hence ntohs.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    for (const std::string& target : {closed, std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/")}) {
        SCOPED_TRACE(target);
        eng::HttpClient client;
        client.setLimits(quickLimits());
        const auto request = client.getText(target);
        drive(client, *request);
        EXPECT_FALSE(request->ok());
        // No HTTP answer was received for any of these targets, unlike the redirects to file and
        // ftp above, which keep their 302.
        EXPECT_EQ(request->status, 0);
        EXPECT_FALSE(request->error.empty());
        EXPECT_TRUE(request->body.empty());
    }
}

}  // namespace
