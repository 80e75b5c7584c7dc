// System font look-ups through fontconfig: a family's best file, and a file that has a given character.
#pragma once

#include <future>
#include <string>
#include <tuple>

namespace engine {

/** A font file and the face inside it (collections hold several). */
struct FontFile {
    std::string path;
    int index = 0;
    // Not a defaulted <=>: that needs std::string's, which the browser build's C++ library lacks.
    bool operator==(const FontFile&) const = default;
    bool operator<(const FontFile& other) const {
        return std::tie(path, index) < std::tie(other.path, other.index);
    }
};

class FontConfigResolver {
  public:
    /** Starts loading fontconfig's configuration and caches on a helper thread, so that the first
        system-font label does not wait for it at start-up. */
    FontConfigResolver();
    ~FontConfigResolver();
    FontConfigResolver(const FontConfigResolver&) = delete;
    FontConfigResolver& operator=(const FontConfigResolver&) = delete;

    /** The family a name stands for: folders and extension dropped ("res/arial.ttf" → "arial"). */
    static std::string familyFromName(const std::string& familyOrFile);

    /** The file fontconfig picks for the family (metric-compatible substitutes included); false when
        fontconfig cannot be used or matches nothing. */
    bool findFamily(const std::string& family, bool bold, FontFile& out);
    /** A file that has `codepoint`, as close to the family and weight as fontconfig finds; false when
        no installed font has it. */
    bool findCoverage(char32_t codepoint, const std::string& family, bool bold, FontFile& out);

  private:
    bool ready();
    std::future<bool> _init;
    int _state = 0;  // 0 not known yet, 1 ready, -1 unavailable
};

}  // namespace engine
