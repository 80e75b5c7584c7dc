// fontconfig patterns are built field by field, not parsed, so family names with '-' or ':' stay whole.
#include "engine/backend/text/FontConfigResolver.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

// fontconfig's configuration is process-wide: the last resolver to go releases it, or the blocks it
// loaded from the system's configuration files are never freed.
std::mutex resolverCountMutex;
int resolverCount = 0;

FcPattern* makePattern(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// The string belongs to `font`, so it is copied into `out` before the caller destroys the pattern.
// A font without an index is read as face 0, and `out` stays untouched on failure.
bool fileOf(FcPattern* font, FontFile& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    return true;
}

bool covers(FcPattern* font, char32_t codepoint) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, codepoint);
}

}  // namespace

std::string FontConfigResolver::familyFromName(const std::string& familyOrFile) {
    std::string name = familyOrFile;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension goes: "fonts/a.b.ttf" becomes "a.b". A dot in first place is kept,
    // so the name never ends up empty through this step.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

FontConfigResolver::FontConfigResolver() {
    {
        std::lock_guard<std::mutex> lock(resolverCountMutex);
        // Counted before the helper thread starts, so another resolver's destructor cannot bring
        // the count to zero and run FcFini() during this FcInit().
        ++resolverCount;
    }
    _init = std::async(std::launch::async, [] { return FcInit() != 0; });
}

FontConfigResolver::~FontConfigResolver() {
    // The future is still valid if ready() never took its result; FcInit() may then be running and
    // has to end before FcFini().
    if (_init.valid()) _init.wait();
    std::lock_guard<std::mutex> lock(resolverCountMutex);
    if (--resolverCount == 0) FcFini();
}

bool FontConfigResolver::ready() {
    if (_state == 0) {
        // get() blocks until loading ends and can be called only once, so `_state` keeps the
        // answer for later calls.
        _state = _init.get() ? 1 : -1;
        if (_state < 0) logError("fontconfig could not be initialised: system fonts are unavailable");
    }
    return _state > 0;
}

bool FontConfigResolver::findFamily(const std::string& family, bool bold, FontFile& out) {
    if (!ready()) return false;
    FcPattern* pattern = makePattern(family, bold);
    if (!pattern) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Matching needs both substitutions above done first. It returns the nearest font, so success
    // does not prove that the family itself is installed.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    const bool found = match && fileOf(match, out);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

bool FontConfigResolver::findCoverage(char32_t codepoint, const std::string& family, bool bold,
                                      FontFile& out) {
    if (!ready()) return false;
    FcPattern* pattern = makePattern(family, bold);
    FcCharSet* charset = FcCharSetCreate();
    if (!pattern || !charset) {
        if (pattern) FcPatternDestroy(pattern);
        if (charset) FcCharSetDestroy(charset);
        return false;
    }
    FcCharSetAddChar(charset, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    // The pattern holds its own reference to the set, so this one can be dropped.
    FcCharSetDestroy(charset);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    // The single best match usually has the character; the sorted list is the slower second try.
    bool found = false;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        // The character set only steers the match and does not filter it, so the chosen font is
        // checked for the character.
        found = covers(match, codepoint) && fileOf(match, out);
        FcPatternDestroy(match);
    }
    if (!found) {
        // FcTrue leaves out fonts that add no characters to those before them. The first font with
        // `codepoint` adds it and so stays in the list, where the loop stops at it.
        if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
            for (int i = 0; i < sorted->nfont && !found; ++i) {
                found = covers(sorted->fonts[i], codepoint) && fileOf(sorted->fonts[i], out);
            }
            FcFontSetDestroy(sorted);
        }
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace engine
