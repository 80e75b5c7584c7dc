// The system clipboard, reached through the platform's part that has one.
#pragma once

#include <string>

namespace engine {

/** The platform's clipboard; the default has none. */
class ClipboardDevice {
  public:
    virtual ~ClipboardDevice() = default;
    /** Puts UTF-8 text on the system clipboard; false when the platform has none (the default). */
    virtual bool setClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
};

class Clipboard {
  public:
    /** The platform's clipboard (not owned); null, the start, leaves the clipboard out. */
    static void setDevice(ClipboardDevice* device);
    /** Puts UTF-8 `text` on the clipboard; false when the platform has none (an offscreen run). */
    static bool setText(const std::string& text);
};

}  // namespace engine
