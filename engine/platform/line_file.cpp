#include "engine/platform/line_file.h"

#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#include "engine/platform/file_write.h"

namespace eng {

namespace {

// A headless road writes a few megabytes of trace in a few thousand lines; a buffer of
// this size takes a hundred writes for it where lines one by one took thousands.
constexpr size_t kCapacity = 256 * 1024;

// The open buffered files, where a signal handler can find them without a lock.
std::array<std::atomic<LineFile*>, 8> gBuffered{};

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, kFatalSignals.size()> gPrevious{};
std::terminate_handler gPreviousTerminate = nullptr;

}  // namespace

// What a dying process still does for the buffered files: only write(2), no lock, no
// allocation, so it is safe inside a signal handler.
struct LineFileCrashFlush {
    static void run() {
        for (std::atomic<LineFile*>& slot : gBuffered) {
            LineFile* f = slot.load();
            if (!f || f->fd_ < 0) continue;
            const char* data = f->buffer_.get();
            size_t left = f->held_.exchange(0);
            while (left > 0) {
                ssize_t n = ::write(f->fd_, data, left);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                data += n;
                left -= size_t(n);
            }
        }
    }

    static void onFatalSignal(int sig, siginfo_t* info, void*) {
        const int saved = errno;
        run();
        for (size_t i = 0; i < kFatalSignals.size(); ++i)
            if (kFatalSignals[i] == sig) sigaction(sig, &gPrevious[i], nullptr);
        errno = saved;
        // A fault comes back as the handler returns, now to the handler that was there
        // before (or the default, a core dump) with its own details; a signal that was
        // sent (abort, kill) is sent again.
        if (info->si_code <= 0) raise(sig);
    }

    static void onTerminate() {
        LineFile::flushAll();
        if (gPreviousTerminate) gPreviousTerminate();
        std::abort();
    }

    static void install() {
        std::atexit(LineFile::flushAll);
        gPreviousTerminate = std::set_terminate(onTerminate);
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &action, &gPrevious[i]);
    }
};

LineFile::~LineFile() { close(); }

void LineFile::close() {
    leave();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LineFile::open(const std::filesystem::path& file, Mode mode, Writes writes) {
    close();
    error_.clear();
    OutputFile out = openOutputFile(file, mode == Mode::Append ? WriteMode::Append : WriteMode::Truncate);
    if (!out) {
        error_ = file.string() + ": " + out.error;
        return false;
    }
    fd_ = out.fd;
    if (writes == Writes::Buffered) enlist();
    return true;
}

void LineFile::enlist() {
    static std::once_flag installed;
    std::call_once(installed, LineFileCrashFlush::install);
    buffer_ = std::make_unique<char[]>(kCapacity);
    held_ = 0;
    for (std::atomic<LineFile*>& slot : gBuffered) {
        LineFile* none = nullptr;
        if (slot.compare_exchange_strong(none, this)) return;
    }
    // Every slot taken: this file writes each line as it comes.
    buffer_.reset();
}

void LineFile::leave() {
    if (!buffer_) return;
    flush();
    for (std::atomic<LineFile*>& slot : gBuffered) {
        LineFile* self = this;
        slot.compare_exchange_strong(self, nullptr);
    }
    buffer_.reset();
    held_ = 0;
}

bool LineFile::writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error_.empty()) error_ = std::string("write failed: ") + (n < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool LineFile::writeDirect(std::string_view line) {
    // The line and its newline in one call, so another writer's line cannot come between.
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {const_cast<char*>("\n"), 1}};
    int first = 0;
    while (first < 2) {
        const ssize_t n = ::writev(fd_, parts + first, 2 - first);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error_.empty()) error_ = std::string("write failed: ") + (n < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        size_t done = size_t(n);
        while (first < 2 && done >= parts[first].iov_len) done -= parts[first++].iov_len;
        if (first < 2) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
            parts[first].iov_len -= done;
        }
    }
    return true;
}

bool LineFile::writeLine(std::string_view line) {
    if (fd_ < 0) return false;
    if (!buffer_) return writeDirect(line);
    const size_t need = line.size() + 1;
    size_t at = held_.load(std::memory_order_relaxed);
    if (at + need > kCapacity) {
        if (!flush()) return false;
        at = 0;
    }
    if (need > kCapacity) return writeDirect(line);
    std::memcpy(buffer_.get() + at, line.data(), line.size());
    buffer_[at + line.size()] = '\n';
    // Counted only now: a signal in the middle of the copy writes out the lines before it.
    held_.store(at + need, std::memory_order_release);
    return true;
}

bool LineFile::flush() {
    if (fd_ < 0 || !buffer_) return fd_ >= 0;
    const size_t size = held_.load(std::memory_order_acquire);
    if (size == 0) return true;
    const bool ok = writeAll(buffer_.get(), size);
    held_.store(0, std::memory_order_release);
    return ok;
}

void LineFile::flushAll() {
    for (std::atomic<LineFile*>& slot : gBuffered)
        if (LineFile* f = slot.load()) f->flush();
}

}  // namespace eng
