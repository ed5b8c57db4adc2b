#pragma once
#include <filesystem>
#include <string>

namespace eng {

// A file the game writes (the trace, the analytics log, a screenshot), opened so that
// nothing at its name can redirect or stall the game: a symlink is never followed, a FIFO
// never waited on, and only a regular file is written (or a character device named on
// purpose, such as /dev/null or /dev/full, which never makes a write wait for a reader).
struct OutputFile {
    int fd = -1;        // open for writing, blocking; the caller closes it
    std::string error;  // why it was refused, for a message naming the file; empty when open
    explicit operator bool() const { return fd >= 0; }
};

enum class WriteMode { Truncate, Append };

OutputFile openOutputFile(const std::filesystem::path& file, WriteMode mode);

}  // namespace eng
