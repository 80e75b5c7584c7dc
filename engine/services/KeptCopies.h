// Copies of the player's files kept beside them, and the leftovers of writes a crash cut short.
#pragma once

#include <string>
#include <vector>

namespace engine {

class KeptCopies {
  public:
    /** Moves the file at `path` to the first free name among `path + suffix`, `path + suffix + "-2"`,
        "-3", ... (a thousand at most), never replacing an earlier copy. The name used goes to `aside`.
        False, with errno kept, when it cannot (ENOENT: nothing was there). */
    static bool moveAside(const std::string& path, const std::string& suffix, std::string& aside);
    /** Writes `bytes`, synced, to the first free name of the same series, never replacing an earlier
        copy; the name used goes to `aside`. False (logged) when it cannot. */
    static bool writeAside(const std::string& path, const std::string& suffix, const std::string& bytes,
                           std::string& aside);
    /** Removes what FileUtils::writeFileAtomically left in the writable folder beside any of `fileNames`
        when a process died during a write: "<fileName>.tmp-PID" regular files whose process no longer
        runs. One look through the folder; returns how many were removed (each is logged). */
    static int removeStaleTemporaries(const std::vector<std::string>& fileNames);
};

}  // namespace engine
