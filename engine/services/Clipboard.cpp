#include "engine/services/Clipboard.h"

#include "engine/backend/Backend.h"
#include "engine/runtime/Director.h"

namespace engine {

bool Clipboard::setText(const std::string& text) {
    Backend* backend = Director::getInstance().getBackend();
    return backend != nullptr && backend->setClipboardText(text);
}

}  // namespace engine
