// A copy takes its name with link(), which never replaces a name, so no earlier copy can be lost even
// when two processes keep one at the same moment.
#include "engine/services/KeptCopies.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// Copies kept beside a file: "name.corrupt", "name.corrupt-2", ... up to this many.
constexpr int kMaxAsideCopies = 1000;

std::string asideName(const std::string& base, int number) {
    return number == 1 ? base : base + "-" + std::to_string(number);
}

// Moves `from` to the first free name of the series: a hard link, which never replaces a name, then
// the old name's removal. Where hard links are not possible, a rename to a name seen free is used.
bool moveToFreeName(const std::string& from, const std::string& base, std::string& chosen) {
    for (int number = 1; number <= kMaxAsideCopies; ++number) {
        const std::string candidate = asideName(base, number);
        if (::link(from.c_str(), candidate.c_str()) == 0) {
            ::unlink(from.c_str());
            chosen = candidate;
            FileUtils::syncFolderOf(candidate);
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) return false;
        struct stat info;
        if (::lstat(candidate.c_str(), &info) == 0) continue;
        if (::rename(from.c_str(), candidate.c_str()) != 0) return false;
        chosen = candidate;
        FileUtils::syncFolderOf(candidate);
        return true;
    }
    errno = EEXIST;
    return false;
}

}  // namespace

bool KeptCopies::moveAside(const std::string& path, const std::string& suffix, std::string& aside) {
    return moveToFreeName(path, path + suffix, aside);
}

bool KeptCopies::writeAside(const std::string& path, const std::string& suffix, const std::string& bytes,
                            std::string& aside) {
    // Written whole under the temporary name start-up clears, then linked to its free name.
    const std::string temp = FileUtils::getTemporaryPath(path);
    std::string failure;
    if (!FileUtils::writeTemporaryFile(temp, bytes, failure)) {
        logError("cannot keep a copy of %s: %s", path.c_str(), failure.c_str());
        return false;
    }
    const bool kept = moveToFreeName(temp, path + suffix, aside);
    if (!kept) {
        const int error = errno;
        ::unlink(temp.c_str());
        logError("cannot keep a copy of %s as %s: %s", path.c_str(), (path + suffix).c_str(),
                 std::strerror(error));
    }
    return kept;
}

int KeptCopies::removeStaleTemporaries(const std::vector<std::string>& fileNames) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(FileUtils::getInstance().getWritablePath(), error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos ||
            std::find(fileNames.begin(), fileNames.end(), name.substr(0, mark)) == fileNames.end())
            continue;
        pid_t pid = 0;
        const char* digits = name.data() + mark + 5;
        const auto parsed = std::from_chars(digits, name.data() + name.size(), pid);
        if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() || pid <= 0) continue;
        // A process that still runs may be writing it right now (another zantic on the same folder).
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        struct stat info;
        const std::string path = entry.path().string();
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            logInfo("removed %s, left by a write that did not finish", path.c_str());
            ++removed;
        }
    }
    return removed;
}

}  // namespace engine
