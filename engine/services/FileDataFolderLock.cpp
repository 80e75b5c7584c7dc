/*
 * Claims a folder by opening its lock file and taking an exclusive flock on it without waiting.
 * The open descriptor is the lock, so _fd is set only after flock succeeds, and closing it gives
 * the folder up. Acquiring releases first, so one object holds at most one folder.
 */
#include "engine/services/FileDataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::Outcome FileDataFolderLock::acquire(const std::string& folder, std::string& problem) {
    release();
    const std::string path = folder + kFileName;
    // O_NONBLOCK: a FIFO of that name must not hold up the start.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        problem = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = path + " is not a regular file";
        return Outcome::Unavailable;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved because close may overwrite errno, which must still tell a rival's lock from a
        // real failure.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::HeldElsewhere;
        problem = "cannot lock " + path + ": " + std::strerror(error);
        return Outcome::Unavailable;
    }
    _fd = fd;
    return Outcome::Taken;
}

void FileDataFolderLock::release() {
    if (_fd < 0) return;
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
