#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// The run's trace: JSON Lines, one event a line. Keys come out sorted, numbers in a fixed
// form, so the same run gives the same bytes.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool open(const std::filesystem::path& file);
    bool isOpen() const { return file_ != nullptr; }
    void write(const nlohmann::json& event);
    void flush();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace eng
