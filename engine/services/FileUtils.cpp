// Paths, whole-file reads, crash-safe writes and property-list files.
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"
#include "engine/services/BinaryPlistCheck.h"
#include "engine/services/PlistValues.h"
#include "engine/services/XmlPlistCheck.h"

namespace engine {

namespace {

// An empty variable counts as unset, so callers fall through to their next choice.
const char* getNonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

// "/a" and "/a/" both give "/a/", but an empty path gives "/", which is why setWritablePath
// handles an empty one before calling this.
std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

/** Creates the folder and its parents; empty when it can then be written, else why not. */
std::string prepareFolder(const std::string& path) {
    std::error_code error;
    // The return value is false for a folder that already exists, so only `error` tells a failure.
    std::filesystem::create_directories(path, error);
    if (error) return "cannot be created: " + error.message();
    if (!std::filesystem::is_directory(path, error)) return "is not a folder";
    // An existing folder passes the steps above whatever its permissions; making files in it takes
    // both write and search permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return std::string("cannot be written: ") + std::strerror(errno);
    return {};
}

// Tries the environment, then two places relative to the executable, then the current folder. Only
// the middle two are checked for existence; the first and last are returned as they are.
std::string defaultAssetRoot() {
    if (const char* fromEnv = getNonEmptyEnv("ZANTIC_ASSETS")) return fromEnv;
    // Found from the executable, so an installed tree works wherever it is put: a build tree keeps a
    // link to the assets beside its executables, an installation keeps them under its data folder.
    std::error_code error;
    // On failure this is an empty path with `error` set, and the search around the executable is
    // skipped.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!error) {
        for (const char* relative : {"assets", ZANTIC_INSTALLED_ASSETS}) {
            // Folds ".." parts by text alone: "/usr/bin" joined with "../share/x" becomes
            // "/usr/share/x".
            const std::filesystem::path candidate = (folder / relative).lexically_normal();
            if (std::filesystem::is_directory(candidate, error)) return candidate.string();
        }
    }
    return "assets";
}

// One write may take fewer bytes than asked, so each round resumes at `done`: if 4096 of 10000
// bytes went out, the next asks for 5904 from offset 4096. On false, errno still holds the reason,
// which writeTemporaryFile reports.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

std::string realText(plist_t node) {
    double value = 0.0;
    plist_get_real_val(node, &value);
    char text[64];
    // The string's length comes from result.ptr, so no terminating NUL is relied on.
    auto result = engine::toChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A key a binary dictionary names twice, which libplist lists twice: whoever reads it keeps one value.
std::string findRepeatedKey(plist_t node) {
    // Searches depth first and stops at the first repeat. It recurses once per level of nesting,
    // so parsePlist calls it only after isSafeBinaryPlist has accepted the bytes.
    const plist_type type = plist_get_node_type(node);
    std::string found;
    if (type == PLIST_ARRAY) {
        for (std::uint32_t i = 0; found.empty() && i < plist_array_get_size(node); ++i)
            found = findRepeatedKey(plist_array_get_item(node, i));
    } else if (type == PLIST_DICT) {
        // Each dictionary gets its own set: the same key in two different dictionaries is no
        // repeat.
        std::set<std::string> keys;
        forEachDictEntry(node, [&](const char* key, plist_t value) {
            // The callback cannot end the iteration, so later entries are passed over here to keep
            // the first message.
            if (!found.empty()) return;
            if (!keys.insert(key).second) {
                found = std::string("the key \"") + key + "\" is named twice in one dictionary";
            } else {
                found = findRepeatedKey(value);
            }
        });
    }
    return found;
}

// Whether libplist kept every key of the XML dictionaries: of two equal keys it keeps the last. The
// dictionaries come in the order they opened in the file.
void countLostKeys(plist_t node, const std::vector<std::size_t>& counts, std::size_t& next, bool& lost) {
    // `next` is one index shared by the whole recursion, so this walk must meet the dictionaries
    // in the same order as the scan counted them. `lost` is only ever set, never cleared.
    const plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY) {
        for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i)
            countLostKeys(plist_array_get_item(node, i), counts, next, lost);
    } else if (type == PLIST_DICT) {
        // With counts {3, 2}, the root must hold 3 entries and the dictionary inside it 2; if the
        // inner one holds 1, two of its keys were equal and one value is gone.
        if (next >= counts.size() || counts[next] != plist_dict_get_size(node)) lost = true;
        // Moves on before the recursion, so a nested dictionary is compared with its own count and
        // not its parent's.
        ++next;
        forEachDictEntry(node, [&](const char*, plist_t value) { countLostKeys(value, counts, next, lost); });
    }
}

std::string findLostKeys(plist_t root, const std::vector<std::size_t>& counts) {
    std::size_t next = 0;
    bool lost = false;
    countLostKeys(root, counts, next, lost);
    // Counts left over mean the scan saw more dictionaries than the tree holds, as when the value
    // lost with a repeated key was itself a dictionary.
    return lost || next != counts.size() ? "a dictionary names a key twice" : std::string();
}

}  // namespace

// Built on the first call. The static syncFolderOf also comes here to find the durability hook, so
// a hook set on this instance serves every write.
FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

std::string FileUtils::getDefaultWritablePath() {
    // Relative XDG values are to be ignored, as the desktop convention says.
    const char* xdg = getNonEmptyEnv("XDG_DATA_HOME");
    // "/data" gives "/data/zantic/", while "data" falls through to HOME.
    if (xdg != nullptr && xdg[0] == '/') return withTrailingSlash(xdg) + "zantic/";
    const char* home = getNonEmptyEnv("HOME");
    if (home != nullptr) return withTrailingSlash(home) + ".local/share/zantic/";
    return "zantic-data/";
}

bool FileUtils::setWritablePath(const std::string& path) {
    // The path is kept even when the folder turns out unusable, so getWritablePath goes on
    // returning it instead of turning to the default.
    _writablePath = path.empty() ? getDefaultWritablePath() : withTrailingSlash(path);
    // Overwrites the earlier problem, so a usable folder clears it and writeFileAtomically logs
    // its failures again.
    _writablePathProblem = prepareFolder(_writablePath);
    return _writablePathProblem.empty();
}

const std::string& FileUtils::getWritablePath() const {
    // Empty only until the first call here or to setWritablePath, since both store a path ending
    // in '/'. The default folder is therefore prepared, and its problem logged, once.
    if (_writablePath.empty()) {
        _writablePath = getDefaultWritablePath();
        // Nobody chose this folder, so nobody else will report it.
        _writablePathProblem = prepareFolder(_writablePath);
        if (!_writablePathProblem.empty()) {
            logError("the folder %s %s", _writablePath.c_str(), _writablePathProblem.c_str());
        }
    }
    return _writablePath;
}

void FileUtils::setAssetRoot(const std::string& path) {
    // An empty path is resolved at once, so a later change of the environment has no effect on the
    // root.
    _assetRoot = path.empty() ? defaultAssetRoot() : path;
}

const std::string& FileUtils::getAssetRoot() const {
    // The default is never empty, so the lookup runs once and its result is kept.
    if (_assetRoot.empty()) _assetRoot = defaultAssetRoot();
    return _assetRoot;
}

std::string FileUtils::fullPathForAsset(const std::string& relative) const {
    if (!relative.empty() && relative.front() == '/') return relative;
    // With the root "assets", "ui/a.png" becomes "assets/ui/a.png"; an empty relative path gives
    // "assets/".
    return withTrailingSlash(getAssetRoot()) + relative;
}

bool FileUtils::isFileExist(const std::string& path) const {
    // stat follows symbolic links: a link to a regular file counts, a dangling one does not. A
    // path that cannot be examined also gives false.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::readFile(const std::string& path, std::string& out) const {
    return readRegularFile(path, out).isOk();
}

// The type is checked twice: on the path before opening, and on the descriptor afterwards, whose
// answer holds for the file really read. `out` is empty after each failure, being cleared here and
// again once bytes may have been added.
FileReadResult FileUtils::readRegularFile(const std::string& path, std::string& out,
                                          std::size_t limit) const {
    out.clear();
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        // ENOTDIR means that a part of the path is not a folder, so nothing can exist there and
        // the file is missing rather than unreadable.
        const bool missing = error == ENOENT || error == ENOTDIR;
        return {missing ? FileReadStatus::Missing : FileReadStatus::Unreadable, error};
    }
    // Opening a FIFO waits for a writer and a device may never end: only regular files are opened.
    if (!S_ISREG(info.st_mode)) return {FileReadStatus::NotRegular, 0};
    // A file of exactly `limit` bytes passes. The cast keeps the signed st_size from being
    // compared with an unsigned limit.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return {FileReadStatus::TooLarge, 0};
    // O_NONBLOCK: should a FIFO take the file's place between the two looks, opening it cannot block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return {error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable, error};
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {FileReadStatus::NotRegular, 0};
    }
    // A hint only: the loop reads to the end of the file, whatever size was seen here.
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            // Taken before close, which may change errno.
            const int error = errno;
            ::close(fd);
            out.clear();
            return {FileReadStatus::Unreadable, error};
        }
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<std::size_t>(count) > limit) {
            ::close(fd);
            out.clear();
            return {FileReadStatus::TooLarge, 0};
        }
        out.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return {};
}

// The result does not keep the limit, so the caller passes the same one it gave to
// readRegularFile; it matters for TooLarge alone.
std::string FileReadResult::describe(std::size_t limit) const {
    switch (status) {
        case FileReadStatus::Ok:
            return "read";
        case FileReadStatus::Missing:
            return "not found";
        case FileReadStatus::NotRegular:
            return "not a regular file";
        case FileReadStatus::TooLarge:
            return "larger than " + std::to_string(limit) + " bytes";
        case FileReadStatus::Unreadable:
            return std::strerror(error);
    }
    // Reached only if `status` holds a value outside the enumeration.
    return "unreadable";
}

std::string FileUtils::getTemporaryPath(const std::string& path) {
    // The name lies in the target's own folder, because rename cannot cross file systems. Process
    // 42 writes "a.plist" through "a.plist.tmp-42", so two processes never share a temporary file.
    return path + ".tmp-" + std::to_string(::getpid());
}

void FileUtils::syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.plist" has no parent part and lies in the current folder.
    if (folder.empty()) folder = ".";
    // A rename or removal changes the folder's entries, not the file's contents, so the folder
    // itself must be synced for the change to outlast a power cut.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    const FileUtils& files = getInstance();
    // Runs last and even when the sync failed; it is given the file's path, not the folder's.
    if (files._durabilityHook) files._durabilityHook(path);
}

bool FileUtils::isNonRegularTarget(const std::string& path) const {
    struct stat info;
    // A missing or unreachable path gives false, so the write goes ahead and reports its own error
    // if it fails.
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool FileUtils::writeTemporaryFile(const std::string& temp, const std::string& bytes, std::string& failure) {
    // A leftover of an earlier process that had our number goes; anything else in the way stays.
    ::unlink(temp.c_str());
    // O_EXCL fails when anything still stands at the name, even a dangling link, so the bytes
    // never go into a file this call did not create.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Nothing was created, so there is nothing to clean up (the name may even be someone's folder).
        failure = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    // Stays null while all goes well; otherwise names the first step that failed.
    const char* step = nullptr;
    if (!writeAll(fd, bytes)) {
        step = "write";
    } else if (::fsync(fd) != 0) {
        // Without the sync, the rename could reach the disk before the bytes, and a crash would
        // leave a short or empty file under the final name.
        step = "fsync";
    }
    // Saved before close can overwrite it; it has a meaning only when `step` is set.
    int error = errno;
    // Closing happens in every case, so the descriptor never leaks. A close can report a delayed
    // write error, but it must not hide an earlier failure.
    if (::close(fd) != 0 && step == nullptr) {
        step = "close";
        error = errno;
    }
    if (step == nullptr) return true;
    ::unlink(temp.c_str());
    failure = std::string(step) + " failed: " + std::strerror(error);
    return false;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) const {
    // The rename would put the file in place of a device node or a FIFO someone else uses.
    if (isNonRegularTarget(path)) {
        logError("cannot write %s: it exists and is not a regular file", path.c_str());
        return false;
    }
    // A writable folder known to be unusable was reported once already; its every write failing is no news.
    const bool reported = !_writablePathProblem.empty() && path.rfind(_writablePath, 0) == 0;
    const std::string temp = getTemporaryPath(path);
    std::string failure;
    if (writeTemporaryFile(temp, bytes, failure)) {
        if (::rename(temp.c_str(), path.c_str()) == 0) {
            syncFolderOf(path);
            return true;
        }
        // Built before the unlink, which could overwrite errno.
        failure = std::string("rename failed: ") + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    // If "/x/zantic/" is the unusable folder, a failed write to "/x/zantic/a" stays silent while
    // one to "/tmp/a" is logged.
    if (!reported) logError("cannot write %s: %s", path.c_str(), failure.c_str());
    return false;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        logError("cannot move %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    syncFolderOf(to);
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        logError("cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Also reached when there was no file, so the durability hook is called then too.
    syncFolderOf(path);
    return true;
}

bool FileUtils::readPlistFile(const std::string& path, plist_t* out, std::string* inexact) const {
    // Cleared here as well as in parsePlist, because the early returns below never get that far
    // and would leave the caller's old text in place.
    if (inexact) inexact->clear();
    *out = nullptr;
    std::string bytes;
    const FileReadResult read = readRegularFile(path, bytes);
    if (read.status == FileReadStatus::Missing) {
        log("property list %s not found", path.c_str());
        return false;
    }
    if (!read.isOk()) {
        logError("cannot read property list %s: %s", path.c_str(), read.describe(kReadLimit).c_str());
        return false;
    }
    return parsePlist(bytes, path, out, inexact);
}

bool FileUtils::parsePlist(const std::string& bytes, const std::string& name, plist_t* out,
                           std::string* inexact) const {
    *out = nullptr;
    if (inexact) inexact->clear();
    if (bytes.empty()) {
        logError("property list %s is malformed: the file is empty", name.c_str());
        return false;
    }
    // plist_from_memory takes a 32-bit length, so a larger size would be cut off: 4294967306 bytes
    // would be passed as 10.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        logError("property list %s is malformed: too large", name.c_str());
        return false;
    }
    // libplist 2.2 trusts too much of what it reads: it asserts on a NUL in a key, copies texts past
    // their end and recurses once per level of nesting, so what it would choke on is turned away first.
    // (A NUL written as a character reference in XML it refuses itself.)
    const bool binary = bytes.compare(0, 8, "bplist00") == 0;
    // `problem` gets the file refused; `changed` only notes a value that was read differently, and
    // the parse still succeeds.
    std::string problem;
    std::string changed;
    XmlPlistScan scan;
    if (binary && !isSafeBinaryPlist(bytes, problem, &changed)) {
        logError("property list %s is malformed: %s", name.c_str(), problem.c_str());
        return false;
    }
    // Whatever does not start with the binary mark is treated as XML and must pass both this test
    // and isSafeXmlPlist.
    if (!binary && bytes.find('\0') != std::string::npos) {
        logError("property list %s is malformed: it holds a NUL byte", name.c_str());
        return false;
    }
    if (!binary && !isSafeXmlPlist(bytes, scan, problem)) {
        logError("property list %s is malformed: %s", name.c_str(), problem.c_str());
        return false;
    }
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out);
    if (*out == nullptr) {
        logError("property list %s is malformed", name.c_str());
        return false;
    }
    if (!binary) changed = scan.inexact;
    // Keys are examined only when the scans found nothing, so one oddity is reported at most. A
    // binary list's tree still shows both equal keys; an XML tree has already dropped one, so only
    // the scan's counts reveal it.
    if (changed.empty()) changed = binary ? findRepeatedKey(*out) : findLostKeys(*out, scan.dictKeyCounts);
    if (!changed.empty()) log("property list %s is not read as written: %s", name.c_str(), changed.c_str());
    if (inexact) *inexact = changed;
    return true;
}

bool FileUtils::writePlistFile(plist_t root, const std::string& path) const {
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    if (xml == nullptr) {
        logError("cannot write %s: the property list could not be encoded", path.c_str());
        return false;
    }
    // Copied by length, after which libplist's buffer goes back through its own free function
    // before the write, whose outcome then cannot leak it.
    std::string bytes(xml, length);
    plist_to_xml_free(xml);
    return writeFileAtomically(path, bytes);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path, PlistReadReport* report) const {
    ValueMap map;
    plist_t root = nullptr;
    PlistReadReport read;
    if (!readPlistFile(path, &root, &read.inexact)) {
        // The read failed: if something stands at the path it counts as damaged, and if nothing
        // does the file is merely missing and isDamaged stays false.
        read.isDamaged = isFileExist(path) || isNonRegularTarget(path);
        if (report) *report = read;
        return map;
    }
    if (plist_get_node_type(root) != PLIST_DICT) {
        logError("property list %s is malformed: its root is not a dictionary", path.c_str());
        // The caller never sees `root`, so this early return has to free it too.
        plist_free(root);
        read.isDamaged = true;
        if (report) *report = read;
        return map;
    }
    // The report covers the parse only; values that the switch below skips leave no mark in it.
    if (report) *report = read;
    // When a key is named twice, a later entry of a supported type overwrites the earlier one.
    forEachDictEntry(root, [&](const char* key, plist_t value) {
        switch (plist_get_node_type(value)) {
            case PLIST_STRING:
                map[key] = plistText(value);
                break;
            case PLIST_UINT:
                map[key] = plistIntegerText(value);
                break;
            case PLIST_REAL:
                map[key] = realText(value);
                break;
            case PLIST_BOOLEAN: {
                std::uint8_t flag = 0;
                plist_get_bool_val(value, &flag);
                map[key] = flag ? "true" : "false";
                break;
            }
            // Any other type, such as a nested array or dictionary, leaves its key out of the map
            // altogether.
            default:
                break;
        }
    });
    // The map holds its own strings, so it outlives the tree.
    plist_free(root);
    return map;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    plist_t root = plist_new_dict();
    // The dictionary takes over each new string node, so freeing `root` frees them all. Values are
    // written as strings whatever they look like: "5" becomes a string, not an integer.
    for (const auto& [key, value] : map)
        plist_dict_set_item(root, key.c_str(), plist_new_string(value.c_str()));
    // The result is kept so that `root` is freed whether or not the write succeeded.
    bool written = writePlistFile(root, path);
    plist_free(root);
    return written;
}

}  // namespace engine
