// The public store address of the game, which shares carry: a setting with the build's default.
#pragma once

#include <string>

class StoreLink {
  public:
    /** The link in use: the one set at run time, else the default. */
    static const std::string& get();
    /** Sets the link (the --store-link option); an empty text restores the default. */
    static void set(const std::string& link);
    /** The build's default, configured with ZANTIC_STORE_LINK. */
    static const char* getDefault();
};
