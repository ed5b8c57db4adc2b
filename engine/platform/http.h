#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/image_decode.h"

namespace eng {

// Bounds on every request, so a slow, hostile or broken server costs the game little.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long lowSpeedBytesPerSecond = 100;  // below this for lowSpeedSeconds, give up
    long lowSpeedSeconds = 5;
    long maxRedirects = 3;
    size_t maxTextBytes = 64 * 1024;
    size_t maxImageBytes = 4 * 1024 * 1024;
    int maxImageWidth = 2048;
    int maxImageHeight = 2048;
};

// One request's outcome, filled in by HttpClient::poll(). Hold the shared_ptr and look at
// it each frame until `done`.
struct HttpRequest {
    bool done = false;
    int status = 0;     // HTTP status of the last response, 0 if none came
    std::string body;   // text requests
    Image image;        // image requests, RGBA
    std::string error;  // empty on success

    bool ok() const { return done && status == 200 && error.empty(); }
};

// GET requests over libcurl's multi interface, driven from the frame loop: poll() does what
// the sockets allow right now and returns, it never waits. Only http and https are spoken,
// redirects included.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // unfinished requests end as done with an error
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests started afterwards.
    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& limits() const { return limits_; }

    std::shared_ptr<HttpRequest> getText(std::string url);
    // Accepts only PNG and JPEG, checked by content, within the size and pixel caps.
    std::shared_ptr<HttpRequest> getImage(std::string url);

    void poll();
    bool busy() const { return !transfers_.empty(); }
    // Waits on the sockets, polling, until no request is left or `maxSeconds` of real time
    // have passed; true when none is left. Headless runs use it between frames, so a
    // request ends in the same frame on every run.
    bool settle(double maxSeconds);

private:
    struct Transfer;
    static size_t onBody(char* data, size_t size, size_t count, void* user);
    std::shared_ptr<HttpRequest> start(std::string url, bool image);
    void finish(Transfer& transfer, int curlCode);

    void* multi_ = nullptr;  // CURLM*, kept out of this header
    HttpLimits limits_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace eng
