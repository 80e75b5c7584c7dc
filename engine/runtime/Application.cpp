/*
 * Keeps the most recently constructed application and the requested context attributes in
 * file-level variables. Destroying an older application leaves a newer one registered.
 */
#include "engine/runtime/Application.h"

namespace engine {

namespace {
Application* instance = nullptr;
ContextAttributes attributes;
}  // namespace

Application::Application() {
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

void Application::setContextAttributes(const ContextAttributes& a) {
    attributes = a;
}

const ContextAttributes& Application::getContextAttributes() {
    return attributes;
}

}  // namespace engine
