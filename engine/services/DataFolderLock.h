// The right to write the data folder, held by one process at a time, so that two copies of the game
// never replace each other's files.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class Outcome {
        Taken,          // this process alone writes the folder until release() or its end, however it ends
        HeldElsewhere,  // another process holds it
        Unavailable,    // the lock itself cannot be made; `problem` says why
    };

    virtual ~DataFolderLock() = default;
    /** Tries to take `folder` (ending with '/') for this process, without waiting. */
    virtual Outcome acquire(const std::string& folder, std::string& problem) = 0;
    /** Gives the folder up; nothing when it was not taken. */
    virtual void release() = 0;
};

}  // namespace engine
