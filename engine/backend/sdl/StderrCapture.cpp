/*
 * Points the stderr descriptor itself at a temporary file, so text that bypasses this program's
 * own stdio is caught too. finish() puts the descriptor back first, then replays the file into the
 * log.
 */
#include "engine/backend/sdl/StderrCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "engine/base/Log.h"

namespace engine {

StderrCapture::StderrCapture() {
    _caught = std::tmpfile();
    if (!_caught) return;
    std::fflush(stderr);
    _saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (_saved < 0 || ::dup2(::fileno(_caught), STDERR_FILENO) < 0) {
        if (_saved >= 0) ::close(_saved);
        _saved = -1;
        std::fclose(_caught);
        _caught = nullptr;
    }
}

void StderrCapture::restore() {
    if (_saved < 0) return;
    // Text still buffered in stdio belongs to the capture, so it is flushed before the descriptor
    // moves back.
    std::fflush(stderr);
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
    _saved = -1;
}

void StderrCapture::finish(const char* source) {
    restore();
    if (!_caught) return;
    std::rewind(_caught);
    std::string line;
    for (int c = std::fgetc(_caught);; c = std::fgetc(_caught)) {
        // End of file closes a line too, so a last one without a newline is still logged.
        if (c == EOF || c == '\n') {
            if (!line.empty()) log("%s: %s", source, line.c_str());
            line.clear();
            if (c == EOF) break;
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(_caught);
    _caught = nullptr;
}

StderrCapture::~StderrCapture() {
    restore();
    if (_caught) std::fclose(_caught);
}

}  // namespace engine
