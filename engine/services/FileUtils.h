// Where files live (assets, the writable folder) and how they are read and written safely.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include <plist/plist.h>

namespace engine {

/** A property-list dictionary flattened to strings. */
using ValueMap = std::map<std::string, std::string>;

/** How a whole-file read ended. */
enum class FileReadStatus {
    Ok,
    Missing,     // nothing at the path (or a folder on the way is missing)
    NotRegular,  // a folder, a FIFO, a device, a socket: never opened for reading
    TooLarge,    // more bytes than the limit
    Unreadable,  // the system refused (permissions, I/O error); `error` holds errno
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    int error = 0;
    bool isOk() const { return status == FileReadStatus::Ok; }
    /** A short English reason for a log line ("not a regular file", "larger than 16777216 bytes"). */
    std::string describe(std::size_t limit) const;
};

/** How a read of a property-list file went, beyond the values it gave. */
struct PlistReadReport {
    /** Something is at the path but gave no dictionary: unreadable, malformed, nested too deeply, not
        a dictionary at its root. */
    bool isDamaged = false;
    /** Empty when every value was read as written; otherwise the first that was not. */
    std::string inexact;
};

class FileUtils {
  public:
    static FileUtils& getInstance();

    /** Sets the folder for the player's files and creates it (mkdir -p); an empty path restores the
        default. False, with getWritablePathProblem() saying why, when it cannot be created or written;
        it is still used, and later writes into it fail without a log line each (report it once). */
    bool setWritablePath(const std::string& path);
    /** Empty while the writable folder is usable; otherwise why not, such as "cannot be created: Not a
        directory". */
    const std::string& getWritablePathProblem() const { return _writablePathProblem; }
    /** The writable folder, ending with '/'. Default: $XDG_DATA_HOME/zantic/ or
        $HOME/.local/share/zantic/, created on first use. */
    const std::string& getWritablePath() const;
    /** The default writable folder, ending with '/': $XDG_DATA_HOME/zantic/ when that is absolute, else
        $HOME/.local/share/zantic/ (zantic-data/ in the current folder when neither is set). */
    static std::string getDefaultWritablePath();

    /** Sets the folder the game's assets are read from; an empty path restores the default. */
    void setAssetRoot(const std::string& path);
    /** The asset folder. Default: $ZANTIC_ASSETS, else "assets" beside the executable (a build tree),
        else the installed assets relative to the executable (<prefix>/share/zantic/assets from
        <prefix>/bin), else "assets" in the current folder. */
    const std::string& getAssetRoot() const;
    /** The asset root joined with an asset-relative path; an absolute path is returned unchanged. */
    std::string fullPathForAsset(const std::string& relative) const;

    /** Most bytes a whole-file read takes by default (16 MiB): far more than any file the game writes. */
    static constexpr std::size_t kReadLimit = std::size_t{16} << 20;

    /** Whether a regular file exists at `path`. */
    bool isFileExist(const std::string& path) const;
    /** Reads the whole file into `out`; false when it is missing, unreadable, not a regular file or
        larger than kReadLimit (nothing is logged). */
    bool readFile(const std::string& path, std::string& out) const;
    /** Reads a whole regular file of at most `limit` bytes into `out` (emptied on failure). Anything
        else (a FIFO, a device, a folder) is refused without being opened for reading, so a read never
        blocks or runs on without end. Nothing is logged. */
    FileReadResult readRegularFile(const std::string& path, std::string& out,
                                   std::size_t limit = kReadLimit) const;
    /** Replaces `path` with `bytes` through a synced temporary file and a rename, so the file is either
        old or new, never torn. A target that exists and is not a regular file (a folder, a device, a
        FIFO; a symbolic link counts as what it points to) is refused. On failure the old file is
        untouched, the error logged, false returned. */
    bool writeFileAtomically(const std::string& path, const std::string& bytes) const;
    /** Whether writeFileAtomically would refuse `path` because something other than a regular file
        stands there. */
    bool isNonRegularTarget(const std::string& path) const;

    /** Creates `temp` (a leftover of this process's number is replaced, nothing else), writes `bytes` and
        syncs it. On failure nothing is left at `temp` and `failure` says which step failed and why. */
    static bool writeTemporaryFile(const std::string& temp, const std::string& bytes, std::string& failure);
    /** The temporary file writeFileAtomically writes before its rename: `path` + ".tmp-" + this process's
        id. */
    static std::string getTemporaryPath(const std::string& path);
    /** Makes a rename or link in the folder of `path` durable (best effort: a failure is ignored), then
        calls the durability hook. */
    static void syncFolderOf(const std::string& path);
    /** Called with the path of every file written, moved into place or removed, once the change is made:
        a platform whose files live in memory until it copies them out (a browser's storage) starts its
        copy there. None by default. */
    void setDurabilityHook(std::function<void(const std::string& path)> hook) {
        _durabilityHook = std::move(hook);
    }
    /** Moves `from` to `to` (same folder), replacing `to` in one step, and makes the move durable; false,
        logged, when it cannot. */
    bool renameFile(const std::string& from, const std::string& to) const;
    /** Deletes the file at `path`; true also when there was none. A failure is logged. */
    bool removeFile(const std::string& path) const;

    /** Parses an XML or binary property list into `*out` (caller frees with plist_free). On failure
        `*out` is null and one line naming the file and the problem is logged. When `inexact` is given,
        it is set to what was not read as written (empty when all was), with a log line: a key named
        twice in one dictionary (one value is lost), an integer written with a leading zero or beyond
        64 bits, a 128-bit integer beyond 64 bits, a text with an unpaired UTF-16 surrogate. */
    bool readPlistFile(const std::string& path, plist_t* out, std::string* inexact = nullptr) const;
    /** Parses property-list bytes read from `name` (used in the log line) into `*out`, as readPlistFile. */
    bool parsePlist(const std::string& bytes, const std::string& name, plist_t* out,
                    std::string* inexact = nullptr) const;
    /** Writes `root` as an XML property list, atomically. */
    bool writePlistFile(plist_t root, const std::string& path) const;

    /** The top-level dictionary of a property list as strings: numbers and booleans become text,
        other values are skipped. Empty (with one log line) when the file is missing, unreadable,
        malformed or not a dictionary. `report`, when given, tells those apart from an empty
        dictionary, and what was not read as written (see readPlistFile). */
    ValueMap getValueMapFromFile(const std::string& path, PlistReadReport* report = nullptr) const;
    /** Writes the map as an XML property list of strings, atomically. */
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

  private:
    FileUtils() = default;

    // Resolved on first use so the environment is read as late as possible.
    mutable std::string _writablePath;
    mutable std::string _writablePathProblem;
    mutable std::string _assetRoot;
    std::function<void(const std::string&)> _durabilityHook;
};

}  // namespace engine
