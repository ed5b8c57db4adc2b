#pragma once
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/line_file.h"
#include "game/monetisation/analytics_sdk.h"

namespace eng { class World; }

namespace game {

// The desktop analytics SDK: every event becomes one JSON line appended to a file (kept
// across runs; a symlink in its place is not followed) and an `analytics` trace event.
// The file stays small: a line that would take it past `maxBytes` first moves it to
// FILE.1 (replacing the one there) and starts it afresh, so the two together hold at most
// twice that.
class AnalyticsFile final : public AnalyticsSdk {
public:
    static constexpr uintmax_t kMaxBytes = 256 * 1024;

    AnalyticsFile(eng::World& world, std::filesystem::path file, uintmax_t maxBytes = kMaxBytes);

    void init() override {}
    void designEvent(const std::string& eventId) override;
    void progressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                          int score) override;

private:
    void record(nlohmann::json line, nlohmann::json traced);
    void rotate();

    eng::World& world_;
    std::filesystem::path path_;
    eng::LineFile out_;
    uintmax_t maxBytes_;
    uintmax_t bytes_ = 0;  // in the file now
    bool failed_ = false;  // told once; the trace still gets every event
};

}  // namespace game
