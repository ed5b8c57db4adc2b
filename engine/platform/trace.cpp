/*
 * Builds each event as one line of JSON in the reused line_ buffer and passes it to file_, doing
 * nothing while that is not open. Both write overloads clear the buffer first, so nothing carries
 * over between events.
 */
#include "engine/platform/trace.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_line.h"

namespace eng {

bool Trace::open(const std::filesystem::path& file, LineFile::Writes writes) {
    // Kept before opening, so error() can name the file even when the open fails.
    path_ = file;
    return file_.open(file, LineFile::Mode::Truncate, writes);
}

void Trace::write(const nlohmann::json& event) {
    if (!file_.isOpen()) return;
    line_.clear();
    appendJsonLine(line_, event);
    file_.writeLine(line_);
}

void Trace::write(const nlohmann::json& event, std::string_view rawKey, std::string_view rawValue) {
    if (!file_.isOpen()) return;
    line_.clear();
    line_ += '{';
    bool placed = false;
    auto raw = [&] {
        appendJsonString(line_, rawKey);
        line_ += ':';
        line_ += rawValue;
        placed = true;
    };
    // The event's fields come in sorted order; the raw one goes in its place among them.
    for (const auto& [key, item] : event.items()) {
        if (line_.size() > 1) line_ += ',';
        // With fields a and c and raw key b, reaching c finds b < c: the comma after a is already
        // there, so b, another comma and then c follow.
        if (!placed && rawKey < key) {
            raw();
            line_ += ',';
        }
        appendJsonString(line_, key);
        line_ += ':';
        appendJsonLine(line_, item);
    }
    // Reached when the raw key sorts after the event's fields, or the event has none.
    if (!placed) {
        if (line_.size() > 1) line_ += ',';
        raw();
    }
    line_ += '}';
    file_.writeLine(line_);
}

void Trace::writeLine(std::string_view jsonLine) {
    if (file_.isOpen()) file_.writeLine(jsonLine);
}

std::string Trace::error() const {
    if (file_.error().empty()) return {};
    // Open errors name the file already; write errors do not.
    if (file_.error().starts_with(path_.string())) return "trace " + file_.error();
    return "trace " + path_.string() + ": " + file_.error();
}

}  // namespace eng
