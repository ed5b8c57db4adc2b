#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/line_file.h"

namespace eng {

// The run's trace: JSON Lines, one event a line. Keys come out sorted, numbers in a fixed
// form, so the same run gives the same bytes. A run that crashes leaves its trace up to
// the crash: each line reaches the file as it is written, or, buffered, as LineFile tells.
class Trace {
public:
    bool open(const std::filesystem::path& file, LineFile::Writes writes = LineFile::Writes::EachLine);
    bool isOpen() const { return file_.isOpen(); }
    void write(const nlohmann::json& event);
    // The same with one more field, `rawKey`, whose value is JSON text written as it is.
    void write(const nlohmann::json& event, std::string_view rawKey, std::string_view rawValue);
    // A line already written as JSON text in the writer's form (keys sorted, its numbers).
    void writeLine(std::string_view jsonLine);
    // Writes out the lines a buffered trace holds.
    void flush() { file_.flush(); }
    // Empty while the trace has been written whole; else what went wrong, file named.
    std::string error() const;

private:
    std::filesystem::path path_;
    LineFile file_;
    std::string line_;  // kept between lines, so a line costs no new buffer
};

}  // namespace eng
