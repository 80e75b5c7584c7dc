// A folder made to refuse new files for the life of the object, also for root, whom permission bits do
// not stop: the folder gets the immutable attribute then. Tests skip when neither way works.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : _folder(folder) {
        if (::geteuid() == 0) {
            _isImmutable = setImmutable(true);
        } else {
            _isModeChanged = ::chmod(_folder.c_str(), 0555) == 0;
            if (!_isModeChanged) _reason = "cannot change the mode of " + _folder.string();
        }
        if ((_isImmutable || _isModeChanged) && canCreateFile()) {
            _reason = _folder.string() + " still takes new files";
            undo();
        }
    }
    ~ReadOnlyFolder() { undo(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool isReadOnly() const { return _isImmutable || _isModeChanged; }
    /** Why the folder could not be made read-only. */
    const std::string& getReason() const { return _reason; }

  private:
    bool setImmutable(bool on) {
        const int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            _reason = "cannot open " + _folder.string() + ": " + std::strerror(errno);
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!done) {
            _reason = "the file system of " + _folder.string() +
                      " has no immutable attribute for root to set: " + std::strerror(errno);
        }
        ::close(fd);
        return done;
    }

    bool canCreateFile() const {
        const std::filesystem::path probe = _folder / ".write-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    void undo() {
        if (_isImmutable) _isImmutable = !setImmutable(false);
        if (_isModeChanged) _isModeChanged = ::chmod(_folder.c_str(), 0755) != 0;
    }

    std::filesystem::path _folder;
    bool _isImmutable = false;
    bool _isModeChanged = false;
    std::string _reason;
};
