#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// A file the game writes one line at a time (the trace, the analytics log). Each line goes
// straight to the file with one write, so a crash loses nothing already written. It is
// opened by openOutputFile: never through a symlink, never waiting on a FIFO. The first
// failure is kept for the caller to report.
class LineFile {
public:
    enum class Mode { Truncate, Append };

    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool open(const std::filesystem::path& file, Mode mode);
    bool isOpen() const { return fd_ >= 0; }
    // Writes `line` and a newline; false (and error() set) when the file could not take it.
    bool writeLine(std::string_view line);
    // Empty while every open and write has worked.
    const std::string& error() const { return error_; }

private:
    void close();
    int fd_ = -1;
    std::string error_;
};

}  // namespace eng
