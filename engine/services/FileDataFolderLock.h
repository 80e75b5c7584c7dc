// The data folder's lock as an advisory lock on a file inside it, which the system drops when the
// process ends, so a crashed copy never keeps the folder from the next one.
#pragma once

#include "engine/services/DataFolderLock.h"

namespace engine {

class FileDataFolderLock : public DataFolderLock {
  public:
    /** The lock file inside the folder; it stays there, empty, when released. */
    static constexpr const char* kFileName = "zantic.lock";

    FileDataFolderLock() = default;
    FileDataFolderLock(const FileDataFolderLock&) = delete;
    FileDataFolderLock& operator=(const FileDataFolderLock&) = delete;
    ~FileDataFolderLock() override { release(); }

    Outcome acquire(const std::string& folder, std::string& problem) override;
    void release() override;

  private:
    int _fd = -1;
};

}  // namespace engine
