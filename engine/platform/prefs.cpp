#include "engine/platform/prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/platform/file_read.h"

namespace eng {
namespace {

// A preferences file is a few hundred bytes. Far larger is not ours: it is kept aside
// whole, never read in part.
constexpr size_t kMaxFileBytes = 1024 * 1024;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

void syncFolder(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Writes `text` to a fresh file beside `path`. mkstemp creates it exclusively, so a
// symlink or file already lying at a temp name is never opened, let alone followed.
// Returns the temp file's name, or empty with errno set.
std::string writeTemp(const std::string& path, const std::string& text, const char*& step) {
    std::string temp = path + ".tmp.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        step = "create temp file";
        return {};
    }
    ::fchmod(fd, 0644);
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        step = "write temp file";
        return {};
    }
    return temp;
}

// Temp files left by a run that died mid-save; unlink removes the name, never a target.
void removeStaleTemps(const std::string& path) {
    DIR* dir = ::opendir(folderOf(path).c_str());
    if (!dir) return;
    const std::string prefix = nameOf(path) + ".tmp.";
    while (const dirent* e = ::readdir(dir)) {
        if (std::string_view(e->d_name).starts_with(prefix))
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

PrefStore::PrefStore(std::string path, LogSink log) : path_(std::move(path)), log_(std::move(log)) {
    removeStaleTemps(path_);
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
    // Never through a symlink: the data folder is ours, a link in it points elsewhere.
    FileText file = readRegularFile(path_, {.maxBytes = kMaxFileBytes, .followSymlink = false});
    if (file.status == FileText::Status::Missing) {
        // A first run, or a file that went missing: every value starts at 0.
        log("preferences " + escapeLogText(path_) + ": no file yet, all values 0");
        return;
    }
    if (!file.ok()) {
        // Too large or not a file: the next save replaces it, so what can be kept is kept
        // aside first.
        log("preferences " + escapeLogText(path_) + ": " + file.error + "; all values 0" + keepAside());
        return;
    }

    bool damaged = false;
    std::string_view rest(file.text);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        // Files edited on Windows end their lines with CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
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
        log("preferences " + escapeLogText(path_) + ": damaged lines ignored, their settings read as 0 (" +
            std::to_string(values_.size()) + " kept)" + keepAside());
}

std::string PrefStore::keepAside() const {
    // Only a regular file, and only through its own name: a link is left alone.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    const std::string backup = path_ + ".damaged";
    // A hard link keeps the very bytes under a second name at no cost; the first backup
    // is never replaced by a later one.
    for (int n = 1; n <= 99; ++n) {
        const std::string name = n == 1 ? backup : backup + "." + std::to_string(n);
        if (::link(path_.c_str(), name.c_str()) == 0) {
            syncFolder(path_);
            return "; the file is kept as " + escapeLogText(name);
        }
        if (errno != EEXIST) break;
    }
    return std::string("; it could not be kept aside (") + std::strerror(errno) + ")";
}

bool PrefStore::save() {
    std::string text;
    for (const auto& [key, value] : values_) text += key + "=" + std::to_string(value) + "\n";

    const auto fail = [&](const char* step) {
        log("preferences " + escapeLogText(path_) + ": could not save (" + step + ": " +
            std::strerror(errno) + ")");
        return false;
    };
    // The temp file sits beside the real one so the rename stays inside one file system.
    const char* step = "";
    const std::string temp = writeTemp(path_, text, step);
    if (temp.empty()) return fail(step);
    // rename replaces a symlink at the real name; it never writes through it.
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        fail("rename");
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself survive a power cut.
    syncFolder(path_);
    return true;
}

}  // namespace eng
