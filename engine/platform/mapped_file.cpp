/*
 * Maps a file's bytes read-only and ties the mapping to one owning object: open creates it, moves
 * hand it over, and the destructor or an assignment over it unmaps it.
 */
#include "engine/platform/mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

MappedFile MappedFile::open(const std::filesystem::path& file, ReadRules rules) {
    MappedFile out;
    OpenedFile opened = openRegularFile(file, rules);
    if (opened.fd < 0) {
        out.error_ = std::move(opened.error);
        return out;
    }
    // mmap rejects a length of zero, so an empty file keeps a null data_ and still counts as ok. A
    // mapping outlives its descriptor, which is therefore closed either way.
    if (opened.size > 0) {
        void* data = ::mmap(nullptr, opened.size, PROT_READ, MAP_PRIVATE, opened.fd, 0);
        if (data == MAP_FAILED) out.error_ = std::string("cannot be read: ") + std::strerror(errno);
        else out.data_ = data, out.size_ = opened.size;
    }
    ::close(opened.fd);
    return out;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test a self-move would unmap the very bytes it should keep.
    if (this != &other) {
        if (data_) ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        error_ = std::move(other.error_);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(data_, size_);
}

}  // namespace eng
