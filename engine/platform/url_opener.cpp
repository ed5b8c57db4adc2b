/*
 * Checks links against a short list of schemes and passes on those that qualify. UrlOpener::open
 * checks the link as given, turns a store link into a web page if a host is set, checks the result
 * again, and only then calls the launcher. Refusals go through refused, which logs the reason and
 * returns false.
 */
#include "engine/platform/url_opener.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {

constexpr size_t kMaxUrlLength = 2048;
constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};

// Only `a` is lowered, and only its ASCII letters, so `b` must already be lower case.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
           });
}

UrlVerdict refuse(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

UrlVerdict checkUrl(std::string_view url) {
    if (url.empty()) return refuse("empty");
    if (url.size() > kMaxUrlLength)
        return refuse("longer than " + std::to_string(kMaxUrlLength) + " characters");
    if (url.front() == '-') return refuse("starts with '-'");
    for (const char ch : url) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters in
        // the test below.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return refuse("control character");
        if (c == ' ') return refuse("space");
    }
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos) return refuse("no scheme");
    const std::string_view scheme = url.substr(0, sep);
    const bool known = std::any_of(kSchemes.begin(), kSchemes.end(),
                                   [&](std::string_view s) { return equalsIgnoreCase(scheme, s); });
    if (!known) return refuse("scheme not allowed");
    const std::string_view rest = url.substr(sep + 3);
    if (rest.empty()) return refuse("nothing after the scheme");
    return {true, {}};
}

std::string storeWebPage(std::string_view url, std::string_view storeWebHost) {
    constexpr std::string_view kPrefix = "market://";
    // The size test comes first so that a shorter link is returned unchanged without a comparison.
    if (url.size() < kPrefix.size() || !equalsIgnoreCase(url.substr(0, kPrefix.size()), kPrefix)) return std::string(url);
    const std::string_view rest = url.substr(kPrefix.size());
    const std::string base = "https://" + std::string(storeWebHost);
    if (rest.starts_with("details")) return base + "/store/apps/" + std::string(rest);
    if (rest.starts_with("search")) return base + "/store/" + std::string(rest);
    return base + "/store/apps";
}

UrlOpener::UrlOpener(UrlLauncher launch, LogSink log, std::string storeWebHost)
    : launch_(std::move(launch)), log_(std::move(log)), storeWebHost_(std::move(storeWebHost)) {}

bool UrlOpener::refused(std::string_view url, const UrlVerdict& verdict) {
    // An over-long link would flood the log; its start is enough to find where it came from.
    constexpr size_t kShown = 200;
    // Cut before escaping, so at most 200 bytes are escaped, each growing to four characters at
    // worst.
    const std::string shown = escapeLogText(url.substr(0, kShown)) + (url.size() > kShown ? "..." : "");
    if (log_) log_("url refused (" + verdict.reason + "): " + shown);
    return false;
}

bool UrlOpener::open(std::string_view url) {
    if (const UrlVerdict verdict = checkUrl(url); !verdict) return refused(url, verdict);
    const std::string target = storeWebHost_.empty() ? std::string(url) : storeWebPage(url, storeWebHost_);
    // The store host is a setting: its page is checked like any other link.
    if (const UrlVerdict verdict = checkUrl(target); !verdict) return refused(target, verdict);
    if (!launch_) return true;
    std::string error;
    if (launch_(target, error)) return true;
    if (log_) log_("url not opened (" + escapeLogText(error) + "): " + escapeLogText(target));
    return false;
}

}  // namespace eng
