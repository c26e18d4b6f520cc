#include "platform/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace bl {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

SaveLock::~SaveLock() { release(); }

SaveLock::SaveLock(SaveLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

SaveLock::Outcome SaveLock::take(const std::filesystem::path& file, std::string& what) {
    release();
    // Non-blocking, so a named pipe cannot stall the open; read-only, so a device is not
    // touched; the kind is checked on what was opened, not on a name that may change.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        }
    }
    struct stat info {};
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all: name what is there rather than the error.
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            what = kindOf(info.st_mode);
            return Outcome::NotAFile;
        }
        what = std::strerror(error);
        return Outcome::Failed;
    }
    if (::fstat(fd, &info) != 0) {
        what = std::strerror(errno);
        ::close(fd);
        return Outcome::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        what = kindOf(info.st_mode);
        ::close(fd);
        return Outcome::NotAFile;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::InUse;
        what = std::strerror(error);
        return Outcome::Failed;
    }
    m_fd = fd;
    return Outcome::Held;
}

void SaveLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace bl
