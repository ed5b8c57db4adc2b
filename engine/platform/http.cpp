/*
 * Runs HTTP GETs through one libcurl multi handle per client, advanced by the caller's own calls.
 * start() pairs a Transfer, which holds the easy handle and the bytes received so far, with an
 * HttpRequest shared with the caller. poll() lets libcurl move data into onBody and hands each
 * completed transfer to finish(), which stores a body, a decoded image or an error text and then
 * drops the transfer. A request that cannot start comes back already done, so callers handle one
 * kind of result.
 */
#include "engine/platform/http.h"

#include "engine/platform/curl_library.h"


#include <algorithm>
#include <chrono>
#include <regex>

namespace eng {

// libcurl keeps raw pointers to this object (write target, error buffer, private data), so it must
// stay at one address until its easy handle is cleaned up. That is why the client stores it by
// unique_ptr.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    bool image = false;
    size_t cap = 0;
    int maxWidth = 0, maxHeight = 0;
    bool overCap = false;
    std::string received;
    char curlError[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

std::string tooLarge(size_t cap) {
    return "response larger than the " + std::to_string(cap) + " byte limit";
}

// curl tells how long a failed step took ("... after 3 ms: ..."); without it the same
// failure reads the same on every run, which keeps traces comparable.
std::string withoutTimings(std::string text) {
    // Static, so the pattern is compiled once. "Failed to connect after 3 ms: refused" becomes
    // "Failed to connect: refused".
    static const std::regex timing(R"( after [0-9]+ (ms|milliseconds))");
    return std::regex_replace(text, timing, "");
}

}  // namespace

// Enforced on the bytes as they arrive, so a body without Content-Length is bounded too.
size_t HttpClient::onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // A body of exactly `cap` bytes passes. With a cap of 65536 and 65000 bytes held, a chunk of
    // 1000 would make 66000, so none of it is stored and the flag tells finish() why curl stopped.
    if (transfer->received.size() + bytes > transfer->cap) {
        transfer->overCap = true;
        return 0;  // makes curl abort with a write error
    }
    transfer->received.append(data, bytes);
    return bytes;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // Without a multi handle no transfer was ever queued, so there is nothing to detach.
    if (!multi_) return;
    const CurlLibrary& curl = *CurlLibrary::get();
    for (auto& transfer : transfers_) {
        // Easy handles leave the multi handle before either is cleaned up, the order libcurl asks
        // for. Callers may hold their request longer than the client lives, so each is marked done
        // here and nobody waits on it forever.
        curl.multi_remove_handle(multiOf(multi_), transfer->easy);
        curl.easy_cleanup(transfer->easy);
        transfer->request->error = "cancelled";
        transfer->request->done = true;
    }
    curl.multi_cleanup(multiOf(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::getText(std::string url) { return start(std::move(url), false); }

std::shared_ptr<HttpRequest> HttpClient::getImage(std::string url) { return start(std::move(url), true); }

std::shared_ptr<HttpRequest> HttpClient::start(std::string url, bool image) {
    auto request = std::make_shared<HttpRequest>();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->image = image;
    // The limits are copied per transfer, so a later setLimits() leaves requests under way as they
    // were.
    transfer->cap = image ? limits_.maxImageBytes : limits_.maxTextBytes;
    transfer->maxWidth = limits_.maxImageWidth;
    transfer->maxHeight = limits_.maxImageHeight;
    // libcurl is opened by the first request.
    const CurlLibrary* curl = CurlLibrary::get();
    // Created once and shared by all later requests; if creation fails, the next request tries
    // again.
    if (curl && !multi_) multi_ = curl->multi_init();
    transfer->easy = curl && multi_ ? curl->easy_init() : nullptr;
    if (transfer->easy == nullptr) {
        request->error = "network unavailable";
        request->done = true;
        return request;
    }
    CURL* e = transfer->easy;
    // libcurl copies the URL, so the local string may go. The error buffer and the data pointers
    // below are not copied.
    curl->easy_setopt(e, CURLOPT_URL, url.c_str());
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // Stops early when the server announces too large a length; onBody covers a length that is not
    // announced.
    curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, transfer.get());
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, transfer->curlError);
    curl->easy_setopt(e, CURLOPT_PRIVATE, transfer.get());
    // Until this succeeds the multi handle does not know the easy handle, so on failure cleaning
    // up the easy handle is enough.
    if (curl->multi_add_handle(multiOf(multi_), e) != CURLM_OK) {
        curl->easy_cleanup(e);
        request->error = "could not start request";
        request->done = true;
        return request;
    }
    // Moving the unique_ptr, or growing the vector, leaves the Transfer itself in place, so the
    // pointers given to curl stay valid.
    transfers_.push_back(std::move(transfer));
    return request;
}

void HttpClient::poll() {
    // Also covers the time before the first request, when multi_ is still null.
    if (transfers_.empty()) return;
    const CurlLibrary& curl = *CurlLibrary::get();
    int running = 0;
    curl.multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        // Gets back the pointer stored with CURLOPT_PRIVATE in start(), so no search through
        // transfers_ is needed.
        curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
        const int code = msg->data.result;  // read before the handle goes away
        finish(*transfer, code);
    }
}

bool HttpClient::settle(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    poll();
    // The clock only when something is still on its way: a headless run settles after
    // every frame, and on a virtual machine reading the clock is not free.
    if (!busy()) return true;
    const auto until = Clock::now() + std::chrono::duration<double>(maxSeconds);
    while (busy() && Clock::now() < until) {
        // Sleeps until a socket is ready, at most 20 ms, so the deadline is looked at regularly
        // and may be passed by about one such wait plus the work in poll().
        CurlLibrary::get()->multi_poll(multiOf(multi_), nullptr, 0, 20, nullptr);
        poll();
    }
    return !busy();
}

void HttpClient::finish(Transfer& transfer, int curlCode) {
    const CurlLibrary& curl = *CurlLibrary::get();
    HttpRequest& request = *transfer.request;
    long status = 0;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request.status = static_cast<int>(status);

    const auto code = static_cast<CURLcode>(curlCode);
    // Comes first because an abort by onBody reaches us as a plain write error, which would hide
    // the real reason.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        request.error = tooLarge(transfer.cap);
    } else if (code != CURLE_OK) {
        request.error = withoutTimings(transfer.curlError[0] ? transfer.curlError : curl.easy_strerror(code));
    } else if (status != 200) {
        request.error = "HTTP status " + std::to_string(status);
    } else if (transfer.image) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(transfer.received.data());
        request.error = decodeImage({bytes, transfer.received.size()}, transfer.maxWidth,
                                    transfer.maxHeight, request.image);
    } else {
        request.body = std::move(transfer.received);
    }
    // Set after the result is in place, and before the erase below, which destroys the transfer
    // and, if the caller let go of it, the request too. Neither reference may be used after that.
    request.done = true;

    curl.multi_remove_handle(multiOf(multi_), transfer.easy);
    curl.easy_cleanup(transfer.easy);
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == &transfer; });
}

}  // namespace eng
