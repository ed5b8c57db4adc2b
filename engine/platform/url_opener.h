#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/platform/log_text.h"

namespace eng {

struct UrlVerdict {
    bool ok = false;
    std::string reason;  // why it was refused; empty when ok
    explicit operator bool() const { return ok; }
};

// Links the game may hand to the desktop: web pages and store pages only. Anything that
// could run code or reach local files (javascript:, file:, option-like text) is refused.
UrlVerdict checkUrl(std::string_view url);

// Opens checked links with the desktop's handler (xdg-open), without a shell and without
// waiting for it. With launch off (headless runs, tests) it only checks and reports.
class UrlOpener {
public:
    UrlOpener(bool launch, LogSink log, std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // True when the link passed the check (and, when launching, the handler was started).
    bool open(std::string_view url);

private:
    void reapFinished();

    bool launch_;
    LogSink log_;
    std::string program_;
    std::vector<pid_t> children_;  // started handlers not yet reaped
};

}  // namespace eng
