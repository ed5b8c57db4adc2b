#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/log_text.h"

namespace eng {

// Integer preferences (volume, unlocked cars, parental settings) kept in a small text file,
// one `key=value` line each (LF or CR LF). The file is read once, at construction; every
// change rewrites it whole through a fresh temp file, an fsync and a rename, so a crash or
// power loss leaves either the old or the new file, never half of one. A file that cannot
// be read whole (damaged lines, far too large) is first kept aside as `NAME.damaged`, so
// the next save loses nothing. Symlinks in the data folder are never followed.
class PrefStore {
public:
    PrefStore(std::string path, LogSink log);

    // 0 when the key was never set or its line could not be read.
    int getInt(std::string_view key) const;
    // Stores and writes at once. Refuses keys that could not be written back as one line
    // ('=', control characters, empty). Returns false when refused or when the file could
    // not be written; the value is then still kept for this run.
    bool setInt(std::string_view key, int value);

    // Keys are non-empty and hold no '=' and no control characters.
    static bool validKey(std::string_view key);

private:
    void load();
    bool save();
    // Links the damaged file to a free backup name; the log sentence's tail says which.
    std::string keepAside() const;
    void log(const std::string& message) const;

    std::string path_;
    LogSink log_;
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace eng
