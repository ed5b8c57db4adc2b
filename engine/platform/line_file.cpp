#include "engine/platform/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

LineFile::~LineFile() { close(); }

void LineFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LineFile::open(const std::filesystem::path& file, Mode mode) {
    close();
    error_.clear();
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    fd_ = ::open(file.c_str(), flags, 0644);
    if (fd_ < 0) {
        error_ = file.string() + (errno == ELOOP ? ": is a symbolic link; not followed"
                                                 : std::string(": cannot be opened: ") + std::strerror(errno));
        return false;
    }
    return true;
}

bool LineFile::writeLine(std::string_view line) {
    if (fd_ < 0) return false;
    std::string text(line);
    text += '\n';
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error_.empty()) error_ = std::string("write failed: ") + (n < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace eng
