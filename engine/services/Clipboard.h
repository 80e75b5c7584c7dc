// The system clipboard, reached through the platform backend.
#pragma once

#include <string>

namespace engine {

class Clipboard {
  public:
    /** Puts UTF-8 `text` on the clipboard; false when the platform has none (an offscreen run). */
    static bool setText(const std::string& text);
};

}  // namespace engine
