#include "engine/platform/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace eng {
namespace {

// A preferences file is a few hundred bytes; anything far larger is not ours.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool writeAll(int fd, const std::string& data) {
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

PrefStore::PrefStore(std::string path, LogSink log) : path_(std::move(path)), log_(std::move(log)) {
    load();
}

bool PrefStore::validKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '=' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

int PrefStore::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool PrefStore::setInt(std::string_view key, int value) {
    if (!validKey(key)) {
        log("preferences " + escapeLogText(path_) + ": refused key \"" + escapeLogText(key) +
            "\" (empty, '=' or control character)");
        return false;
    }
    values_.insert_or_assign(std::string(key), value);
    return save();
}

void PrefStore::log(const std::string& message) const {
    if (log_) log_(message);
}

void PrefStore::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        // A first run, or a file that went missing: every value starts at 0.
        log("preferences " + escapeLogText(path_) + ": no file yet, all values 0");
        return;
    }
    std::string text;
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    bool damaged = text.size() > kMaxFileBytes;
    if (damaged) text.resize(kMaxFileBytes);

    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        int value = 0;
        if (eq == std::string_view::npos || !validKey(line.substr(0, eq)) ||
            !parseInt(line.substr(eq + 1), value)) {
            damaged = true;
            continue;
        }
        values_.insert_or_assign(std::string(line.substr(0, eq)), value);
    }
    if (damaged)
        log("preferences " + escapeLogText(path_) +
            ": damaged lines ignored, their settings read as 0 (" + std::to_string(values_.size()) +
            " kept)");
}

bool PrefStore::save() {
    std::string text;
    for (const auto& [key, value] : values_) text += key + "=" + std::to_string(value) + "\n";

    // The temp file sits beside the real one so the rename stays inside one file system.
    const std::string temp = path_ + ".tmp";
    const auto fail = [&](const char* step) {
        log("preferences " + escapeLogText(path_) + ": could not save (" + step + ": " +
            std::strerror(errno) + ")");
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create temp file");
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        errno = savedErrno;
        fail("write temp file");
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        fail("rename");
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself survive a power cut.
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace eng
