// A folder made to refuse new files for the life of the object, also for root, whom permission bits do
// not stop: the folder gets the immutable attribute then. Tests skip when neither way works. And a file
// made immutable for the life of the object, which nobody may replace or remove, root included.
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

/** Sets or clears the immutable attribute of a file or folder; false, with the reason, when it cannot. */
inline bool setImmutableAttribute(const std::filesystem::path& path, bool on, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done) {
        reason = "the file system of " + path.string() +
                 " has no immutable attribute to set: " + std::strerror(errno);
    }
    ::close(fd);
    return done;
}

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
    bool setImmutable(bool on) { return setImmutableAttribute(_folder, on, _reason); }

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

class ImmutableFile {
  public:
    explicit ImmutableFile(const std::filesystem::path& file) : _file(file) {
        _isImmutable = setImmutableAttribute(_file, true, _reason);
    }
    ~ImmutableFile() {
        if (_isImmutable) setImmutableAttribute(_file, false, _reason);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool isImmutable() const { return _isImmutable; }
    /** Why the file could not be made immutable. */
    const std::string& getReason() const { return _reason; }

  private:
    std::filesystem::path _file;
    bool _isImmutable = false;
    std::string _reason;
};
