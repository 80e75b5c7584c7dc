// Holds what the libraries under SDL print on stderr while a driver starts (a display server's client
// library complaining of the session, a sound library of its configuration), so the game's own message is
// the one the player reads; the lines go to the log instead.
#pragma once

#include <cstdio>

namespace engine {

class StderrCapture {
  public:
    /** Starts capturing; stderr is left as it is when no temporary file can be made. */
    StderrCapture();
    /** Stops capturing and writes what was caught to the log as debug lines, each after `source`. */
    void finish(const char* source);
    ~StderrCapture();

    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

  private:
    void restore();

    std::FILE* _caught = nullptr;
    int _saved = -1;
};

}  // namespace engine
