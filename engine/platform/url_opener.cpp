#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace eng {
namespace {

constexpr size_t kMaxUrlLength = 2048;
constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};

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

UrlOpener::UrlOpener(bool launch, LogSink log, std::string program)
    : launch_(launch), log_(std::move(log)), program_(std::move(program)) {}

UrlOpener::~UrlOpener() { reapFinished(); }

void UrlOpener::reapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool UrlOpener::open(std::string_view url) {
    reapFinished();
    const UrlVerdict verdict = checkUrl(url);
    if (!verdict) {
        // An over-long link would flood the log; its start is enough to find where it came from.
        constexpr size_t kShown = 200;
        const std::string shown =
            escapeLogText(url.substr(0, kShown)) + (url.size() > kShown ? "..." : "");
        if (log_) log_("url refused (" + verdict.reason + "): " + shown);
        return false;
    }
    if (!launch_) return true;

    std::string arg(url);
    char* argv[] = {program_.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        if (log_) log_("could not start " + escapeLogText(program_) + ": " + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace eng
