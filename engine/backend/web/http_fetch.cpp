#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/http.h"

// HttpClient in a browser: GET through the page's own XMLHttpRequest (emscripten's fetch),
// answered between frames. The browser follows redirects and applies its own connection
// limits; what the game can still hold is the scheme, the total timeout and the size cap,
// checked on the progress of every response.

namespace eng {

struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    HttpClient* client = nullptr;
    bool image = false;
    size_t cap = 0;
    int maxWidth = 0, maxHeight = 0;
};

namespace {

// Stops the browser's request before its record is freed: emscripten's own close leaves
// the request running, and its answer would land in freed memory.
EM_JS(void, abortBrowserRequest, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});

bool webScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::string tooLarge(size_t cap) { return "response larger than the " + std::to_string(cap) + " byte limit"; }

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& transfer : transfers_) {
        abortBrowserRequest(transfer->fetch->id);
        emscripten_fetch_close(transfer->fetch);
        transfer->request->error = "cancelled";
        transfer->request->done = true;
    }
}

std::shared_ptr<HttpRequest> HttpClient::getText(std::string url) { return start(std::move(url), false); }

std::shared_ptr<HttpRequest> HttpClient::getImage(std::string url) { return start(std::move(url), true); }

std::shared_ptr<HttpRequest> HttpClient::start(std::string url, bool image) {
    auto request = std::make_shared<HttpRequest>();
    if (!webScheme(url)) {
        request->error = "only http and https links are fetched";
        request->done = true;
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->client = this;
    transfer->image = image;
    transfer->cap = image ? limits_.maxImageBytes : limits_.maxTextBytes;
    transfer->maxWidth = limits_.maxImageWidth;
    transfer->maxHeight = limits_.maxImageHeight;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    attr.userData = transfer.get();
    static constexpr auto transferOf = [](emscripten_fetch_t* f) -> Transfer& { return *static_cast<Transfer*>(f->userData); };
    attr.onsuccess = [](emscripten_fetch_t* f) { transferOf(f).client->finish(transferOf(f), 0); };
    attr.onerror = [](emscripten_fetch_t* f) { transferOf(f).client->finish(transferOf(f), 1); };
    attr.onprogress = [](emscripten_fetch_t* f) {
        Transfer& t = transferOf(f);
        if (std::max(f->totalBytes, f->dataOffset + f->numBytes) <= t.cap) return;
        abortBrowserRequest(f->id);
        t.client->finish(t, 2);
    };
    transfer->fetch = emscripten_fetch(&attr, url.c_str());
    if (transfer->fetch == nullptr) {
        request->error = "could not start request";
        request->done = true;
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

// Answers come in from the page between frames; nothing is left to do here.
void HttpClient::poll() {}

// A page cannot wait on its own requests: they are answered once control goes back to it.
bool HttpClient::settle(double) { return !busy(); }

// `outcome`: 0 answered, 1 failed (no answer, or a status other than 2xx), 2 over the cap.
void HttpClient::finish(Transfer& transfer, int outcome) {
    HttpRequest& request = *transfer.request;
    emscripten_fetch_t* f = transfer.fetch;
    request.status = outcome == 2 || f->status == static_cast<unsigned short>(-1) ? 0 : f->status;
    if (outcome == 2 || (outcome == 0 && f->numBytes > transfer.cap)) {
        request.error = tooLarge(transfer.cap);
    } else if (outcome == 1 && request.status == 0) {
        // The browser does not say why: no network, no such host, a refused cross-origin
        // request and a timeout all look alike to the page.
        request.error = "no answer from the server";
    } else if (request.status != 200) {
        request.error = "HTTP status " + std::to_string(request.status);
    } else if (transfer.image) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(f->data);
        request.error = decodeImage({bytes, size_t(f->numBytes)}, transfer.maxWidth, transfer.maxHeight, request.image);
    } else {
        request.body.assign(f->data, size_t(f->numBytes));
    }
    request.done = true;
    transfer.fetch = nullptr;
    emscripten_fetch_close(f);
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == &transfer; });
}

}  // namespace eng
