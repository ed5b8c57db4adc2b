#include "engine/platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

FileText readRegularFile(const std::filesystem::path& file, ReadRules rules) {
    FileText out;
    auto refuse = [&](std::string why) {
        out.status = FileText::Status::Refused;
        out.error = std::move(why);
        return std::move(out);
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (rules.followSymlink ? 0 : O_NOFOLLOW);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) {
            out.status = FileText::Status::Missing;
            out.error = "no such file";
            return out;
        }
        if (errno == ELOOP) return refuse("is a symbolic link; not followed");
        return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        return refuse(dir ? "is a folder, not a file" : "is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > rules.maxBytes) {
        ::close(fd);
        return refuse("is larger than " + std::to_string(rules.maxBytes) + " bytes");
    }
    out.text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // Reads to the real end even if the file grew since fstat, within the limit.
    for (;;) {
        if (got == out.text.size()) {
            if (out.text.size() >= rules.maxBytes + 1) break;
            out.text.resize(std::min(rules.maxBytes + 1, out.text.size() + 4096));
        }
        const ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return refuse(std::string("cannot be read: ") + std::strerror(e));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > rules.maxBytes) return refuse("is larger than " + std::to_string(rules.maxBytes) + " bytes");
    out.text.resize(got);
    return out;
}

}  // namespace eng
