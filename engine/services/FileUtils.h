// Where files live (assets, the writable folder) and how they are read and written safely.
#pragma once

#include <map>
#include <string>

#include <plist/plist.h>

namespace engine {

/** A property-list dictionary flattened to strings. */
using ValueMap = std::map<std::string, std::string>;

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

    /** Sets the folder the game's assets are read from; an empty path restores the default. */
    void setAssetRoot(const std::string& path);
    /** The asset folder. Default: $ZANTIC_ASSETS, else "assets" beside the executable (a build tree),
        else the installed assets relative to the executable (<prefix>/share/zantic/assets from
        <prefix>/bin), else "assets" in the current folder. */
    const std::string& getAssetRoot() const;
    /** The asset root joined with an asset-relative path; an absolute path is returned unchanged. */
    std::string fullPathForAsset(const std::string& relative) const;

    /** Whether a regular file exists at `path`. */
    bool isFileExist(const std::string& path) const;
    /** Reads the whole file into `out`; false when it is missing or unreadable (nothing is logged). */
    bool readFile(const std::string& path, std::string& out) const;
    /** Replaces `path` with `bytes` through a synced temporary file and a rename, so the file is either
        old or new, never torn. On failure the old file is untouched, the error logged, false returned. */
    bool writeFileAtomically(const std::string& path, const std::string& bytes) const;
    /** Moves `from` to `to` (same folder), replacing `to` in one step, and makes the move durable; false,
        logged, when it cannot. */
    bool renameFile(const std::string& from, const std::string& to) const;
    /** Deletes the file at `path`; true also when there was none. A failure is logged. */
    bool removeFile(const std::string& path) const;

    /** Parses an XML or binary property list into `*out` (caller frees with plist_free). On failure
        `*out` is null and one line naming the file and the problem is logged. */
    bool readPlistFile(const std::string& path, plist_t* out) const;
    /** Writes `root` as an XML property list, atomically. */
    bool writePlistFile(plist_t root, const std::string& path) const;

    /** The top-level dictionary of a property list as strings: numbers and booleans become text,
        other values are skipped. Empty (with one log line) when the file is missing, unreadable,
        malformed or not a dictionary. */
    ValueMap getValueMapFromFile(const std::string& path) const;
    /** Writes the map as an XML property list of strings, atomically. */
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

  private:
    FileUtils() = default;

    // Resolved on first use so the environment is read as late as possible.
    mutable std::string _writablePath;
    mutable std::string _writablePathProblem;
    mutable std::string _assetRoot;
};

}  // namespace engine
