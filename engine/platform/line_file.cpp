#include "engine/platform/line_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/file_write.h"

namespace eng {

LineFile::~LineFile() { close(); }

void LineFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LineFile::open(const std::filesystem::path& file, Mode mode) {
    close();
    error_.clear();
    OutputFile out = openOutputFile(file, mode == Mode::Append ? WriteMode::Append : WriteMode::Truncate);
    if (!out) {
        error_ = file.string() + ": " + out.error;
        return false;
    }
    fd_ = out.fd;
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
