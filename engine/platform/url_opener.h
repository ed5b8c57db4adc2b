#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/log_text.h"

namespace eng {

struct UrlVerdict {
    bool ok = false;
    std::string reason;  // why it was refused; empty when ok
    explicit operator bool() const { return ok; }
};

// Links the game may hand to the system: web pages and store pages only. Anything that
// could run code or reach local files (javascript:, file:, option-like text) is refused.
UrlVerdict checkUrl(std::string_view url);

// A store link ("market://details?id=...", "market://search?q=...") as the store's web page
// on `storeWebHost` ("https://HOST/store/apps/details?id=..."); any other link unchanged.
std::string storeWebPage(std::string_view url, std::string_view storeWebHost);

// How a checked link leaves the game (the SDL backend's opener in the window). False, with
// the reason in `error`, when it could not be handed on.
using UrlLauncher = std::function<bool(const std::string& url, std::string& error)>;

// The one way out of the game to a browser or a store. Without a launcher (headless runs,
// tests) links are only checked and reported. With a store web host (a desktop, which has
// no handler for store links) store links open as the store's web page. A refused or
// failed link is logged and never stops the game.
class UrlOpener {
public:
    UrlOpener(UrlLauncher launch, LogSink log, std::string storeWebHost = {});

    // True when the link passed the check (and, with a launcher, was handed on).
    bool open(std::string_view url);

private:
    bool refused(std::string_view url, const UrlVerdict& verdict);

    UrlLauncher launch_;
    LogSink log_;
    std::string storeWebHost_;
};

}  // namespace eng
