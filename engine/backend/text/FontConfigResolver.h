// System font look-ups through fontconfig: a family's best file, and a file that has a given character.
#pragma once

#include <compare>
#include <string>

namespace engine {

/** A font file and the face inside it (collections hold several). */
struct FontFile {
    std::string path;
    int index = 0;
    auto operator<=>(const FontFile&) const = default;
};

class FontConfigResolver {
  public:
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
    int _state = 0;  // 0 not tried, 1 ready, -1 unavailable
};

}  // namespace engine
