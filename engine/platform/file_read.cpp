#include "engine/platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

OpenedFile openRegularFile(const std::filesystem::path& file, ReadRules rules) {
    OpenedFile out;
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
    out.fd = fd;
    out.size = static_cast<size_t>(st.st_size);
    return out;
}

FileText readRegularFile(const std::filesystem::path& file, ReadRules rules) {
    FileText out;
    OpenedFile opened = openRegularFile(file, rules);
    if (opened.fd < 0) {
        out.status = opened.status;
        out.error = std::move(opened.error);
        return out;
    }
    const int fd = opened.fd;
    out.text.resize(opened.size);
    size_t got = 0;
    // Reads to the real end even if the file grew since fstat, within the limit; the end
    // is looked for in a small buffer, so a file read to its size is held once, not in a
    // string grown to twice that.
    char more[4096];
    for (;;) {
        const bool full = got == out.text.size();
        char* to = full ? more : out.text.data() + got;
        const size_t room = full ? std::min(sizeof more, rules.maxBytes + 1 - got) : out.text.size() - got;
        if (room == 0) break;
        const ssize_t n = ::read(fd, to, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            out.text.clear();
            out.status = FileText::Status::Refused;
            out.error = std::string("cannot be read: ") + std::strerror(e);
            return out;
        }
        if (n == 0) break;
        if (full) out.text.append(more, size_t(n));
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > rules.maxBytes) {
        out.text.clear();
        out.status = FileText::Status::Refused;
        out.error = "is larger than " + std::to_string(rules.maxBytes) + " bytes";
        return out;
    }
    out.text.resize(got);
    return out;
}

}  // namespace eng
