#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// The whole of a file the game reads (content, settings, preferences, scripts). Only
// regular files are read: a directory, FIFO or device is refused at once, never blocked
// on, and a file larger than the caller's limit is refused rather than cut.
struct FileText {
    enum class Status { Ok, Missing, Refused };
    Status status = Status::Ok;
    std::string text;
    std::string error;  // why it was missing or refused, for a message naming the file
    bool ok() const { return status == Status::Ok; }
};

struct ReadRules {
    size_t maxBytes = 16 * 1024 * 1024;
    // A symlink as the file itself is refused (files the game writes in its data folder).
    bool followSymlink = true;
};

FileText readRegularFile(const std::filesystem::path& file, ReadRules rules = {});

// A file opened for reading by those rules: `fd` (the caller closes it) and its size, or
// the status and error readRegularFile would give.
struct OpenedFile {
    int fd = -1;
    size_t size = 0;
    FileText::Status status = FileText::Status::Ok;
    std::string error;
};
OpenedFile openRegularFile(const std::filesystem::path& file, ReadRules rules = {});

}  // namespace eng
