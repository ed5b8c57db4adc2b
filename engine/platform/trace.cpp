#include "engine/platform/trace.h"

namespace eng {

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

bool Trace::open(const std::filesystem::path& file) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(file.c_str(), "wb");
    return file_ != nullptr;
}

void Trace::write(const nlohmann::json& event) {
    if (!file_) return;
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
}

void Trace::flush() {
    if (file_) std::fflush(file_);
}

}  // namespace eng
