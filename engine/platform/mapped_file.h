#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/file_read.h"

namespace eng {

// A file read in place rather than copied (the font): only the pages its reader touches
// come into memory, and those are shared with the system's file cache. It is opened by
// readRegularFile's rules: only a regular file, never blocked on, refused above the limit.
class MappedFile {
public:
    MappedFile() = default;
    static MappedFile open(const std::filesystem::path& file, ReadRules rules = {});
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }
    MappedFile& operator=(MappedFile&& other) noexcept;

    bool ok() const { return error_.empty(); }
    // Why the file could not be mapped, for a message naming it.
    const std::string& error() const { return error_; }
    // The file's bytes, for as long as this lives. A file replaced by a new one (as an
    // install does) leaves these as they were; one rewritten in place would show through.
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
    std::string error_;
};

}  // namespace eng
