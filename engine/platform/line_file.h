#pragma once
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// A file the game writes one line at a time (the trace, the game's log, the analytics
// log). It is opened by openOutputFile: never through a symlink, never waiting on a FIFO.
// The first failure is kept for the caller to report.
//
// Lines go straight to the file with one write each, or, for a file opened `Buffered`,
// into a buffer that goes out when it fills, at flushAll (which a window calls after every
// frame), when the file is closed, and on every way the process can end by itself: a
// return from main, exit(), std::terminate and abort, or a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL), whose handler writes the buffers out with plain write(2) before the
// signal takes its course. So a crash loses no whole line either way; only SIGKILL or
// the machine going down can lose what a buffer holds.
class LineFile {
public:
    enum class Mode { Truncate, Append };
    enum class Writes { EachLine, Buffered };

    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool open(const std::filesystem::path& file, Mode mode, Writes writes = Writes::EachLine);
    bool isOpen() const { return fd_ >= 0; }
    // Writes `line` and a newline; false (and error() set) when the file could not take it.
    // A buffered file reports a failed write at the flush that met it.
    bool writeLine(std::string_view line);
    // Writes out what the buffer holds; false (and error() set) when the file refused it.
    bool flush();
    // Flushes every buffered file that is open.
    static void flushAll();
    // Empty while every open and write has worked.
    const std::string& error() const { return error_; }

private:
    bool writeAll(const char* data, size_t size);
    bool writeDirect(std::string_view line);
    void close();
    void enlist();
    void leave();
    friend struct LineFileCrashFlush;

    int fd_ = -1;
    std::string error_;
    // The buffer, allocated once at its full size so a signal handler may read it at any
    // moment: `held_` counts the bytes of whole lines in it and only grows once a line has
    // been copied in whole.
    std::unique_ptr<char[]> buffer_;
    std::atomic<size_t> held_ = 0;
};

}  // namespace eng
