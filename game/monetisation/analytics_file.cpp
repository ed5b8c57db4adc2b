/*
 * Writes each analytics event twice: as one JSON line in a size-limited file and as a trace event
 * in the world. Both public event calls build the two forms and hand them to record, which rotates
 * the file when needed, writes the line and then traces. bytes_ follows the file's size across
 * runs, and failed_ limits the error report to one.
 */
#include "game/monetisation/analytics_file.h"

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"

namespace game {

AnalyticsFile::AnalyticsFile(eng::World& world, std::filesystem::path file, uintmax_t maxBytes)
    : world_(world), path_(std::move(file)), maxBytes_(maxBytes) {
    // Told at once: a log that cannot be opened loses every event, not only the first.
    if (!out_.open(path_, eng::LineFile::Mode::Append)) {
        failed_ = true;
        world_.error("cannot write analytics events to " + path_.string() + " (" + out_.error() + ")");
    }
    std::error_code ec;
    // Append mode keeps lines from earlier runs, so counting starts at the size already on disk.
    bytes_ = std::filesystem::file_size(path_, ec);
    if (ec) bytes_ = 0;
}

void AnalyticsFile::rotate() {
    std::error_code ec;
    std::filesystem::rename(path_, path_.string() + ".1", ec);
    out_.open(path_, eng::LineFile::Mode::Truncate);
    bytes_ = 0;
}

void AnalyticsFile::designEvent(const std::string& eventId) {
    record({{"type", "design"}, {"id", eventId}}, {{"id", eventId}});
}

void AnalyticsFile::progressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2, int score) {
    nlohmann::json names = {progression1, progression2};
    std::string s(toString(status));
    record({{"type", "progression"}, {"status", s}, {"names", names}, {"score", score}},
           {{"status", s}, {"names", names}, {"score", score}});
}

void AnalyticsFile::record(nlohmann::json line, nlohmann::json traced) {
    // Event names carry downloaded text; bytes that are not UTF-8 must not end the game.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The extra 1 is the line end. With a limit of 100 and 60 bytes held, 39 characters still fit
    // (exactly 100) and 40 rotate. An empty file is never rotated, so an oversized line is still
    // written.
    if (bytes_ > 0 && bytes_ + text.size() + 1 > maxBytes_) rotate();
    if (out_.writeLine(text)) bytes_ += text.size() + 1;
    else if (!failed_) {
        failed_ = true;
        world_.error("cannot write analytics events to " + path_.string() + " (" + out_.error() + ")");
    }
    world_.traceEvent("analytics", std::move(traced));
}

}  // namespace game
