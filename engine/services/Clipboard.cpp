/*
 * Text goes to whichever device setDevice stored last in one process-wide pointer, and setText
 * returns false while that is null.
 */
#include "engine/services/Clipboard.h"

namespace engine {

namespace {
ClipboardDevice*& device() {
    static ClipboardDevice* current = nullptr;
    return current;
}
}  // namespace

void Clipboard::setDevice(ClipboardDevice* clipboard) {
    device() = clipboard;
}

bool Clipboard::setText(const std::string& text) {
    return device() != nullptr && device()->setClipboardText(text);
}

}  // namespace engine
