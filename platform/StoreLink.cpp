/*
 * Holds one process-wide link that starts as the build's default.
 */
#include "platform/StoreLink.h"

#ifndef ZANTIC_STORE_LINK
#error "the build names the default store link (ZANTIC_STORE_LINK)"
#endif

namespace {
std::string& current() {
    static std::string link = ZANTIC_STORE_LINK;
    return link;
}
}  // namespace

// The reference is to the shared string, so a later set changes what a kept reference reads.
const std::string& StoreLink::get() {
    return current();
}

void StoreLink::set(const std::string& link) {
    current() = link.empty() ? std::string(ZANTIC_STORE_LINK) : link;
}

const char* StoreLink::getDefault() {
    return ZANTIC_STORE_LINK;
}
