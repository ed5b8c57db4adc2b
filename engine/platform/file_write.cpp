#include "engine/platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

OutputFile openOutputFile(const std::filesystem::path& file, WriteMode mode) {
    OutputFile out;
    // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting for one. O_TRUNC
    // only ever touches a regular file.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                      (mode == WriteMode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(file.c_str(), flags, 0644);
    if (fd < 0) {
        if (errno == ELOOP) out.error = "is a symbolic link; not followed";
        else if (errno == ENXIO) out.error = "is not a regular file";  // a FIFO nobody reads
        else if (errno == EISDIR) out.error = "is a folder, not a file";
        else out.error = std::string("cannot be opened: ") + std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        out.error = "is not a regular file";
        return out;
    }
    // Writes wait for the disk as usual from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.fd = fd;
    return out;
}

}  // namespace eng
