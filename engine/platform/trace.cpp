#include "engine/platform/trace.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_line.h"

namespace eng {

bool Trace::open(const std::filesystem::path& file) {
    path_ = file;
    return file_.open(file, LineFile::Mode::Truncate);
}

void Trace::write(const nlohmann::json& event) {
    if (!file_.isOpen()) return;
    line_.clear();
    appendJsonLine(line_, event);
    file_.writeLine(line_);
}

std::string Trace::error() const {
    if (file_.error().empty()) return {};
    // Open errors name the file already; write errors do not.
    if (file_.error().starts_with(path_.string())) return "trace " + file_.error();
    return "trace " + path_.string() + ": " + file_.error();
}

}  // namespace eng
