#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/line_file.h"
#include "game/monetisation/analytics_sdk.h"

namespace eng { class World; }

namespace game {

// The desktop analytics SDK: every event becomes one JSON line appended to a file (kept
// across runs; a symlink in its place is not followed) and an `analytics` trace event.
class AnalyticsFile final : public AnalyticsSdk {
public:
    AnalyticsFile(eng::World& world, std::filesystem::path file);

    void init() override {}
    void designEvent(const std::string& eventId) override;
    void progressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                          int score) override;

private:
    void record(nlohmann::json line, nlohmann::json traced);

    eng::World& world_;
    std::filesystem::path path_;
    eng::LineFile out_;
    bool failed_ = false;  // told once; the trace still gets every event
};

}  // namespace game
