// Locale names to languages, and the one language the process uses.
#include "engine/services/Language.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// Maps locale strings and two-letter codes to a LanguageType through one small table, and holds
// the process-wide choice in a single optional. languageFromLocale and parseLanguageCode share
// lookUp but treat a miss differently: the first falls back to English, the second returns false.
// The choice is filled from the environment on its first read and then kept, so later changes to
// those variables have no effect on it. Calling setCurrentLanguage before that read skips
// detection altogether.
struct CodeEntry {
    std::string_view code;
    LanguageType language;
};

constexpr CodeEntry kCodes[] = {
    {"en", LanguageType::ENGLISH},  {"zh", LanguageType::CHINESE}, {"fr", LanguageType::FRENCH},
    {"it", LanguageType::ITALIAN},  {"de", LanguageType::GERMAN},  {"es", LanguageType::SPANISH},
    {"nl", LanguageType::DUTCH},    {"ru", LanguageType::RUSSIAN}, {"ko", LanguageType::KOREAN},
    {"ja", LanguageType::JAPANESE},
};

std::string lowercase(std::string_view text) {
    std::string result(text);
    // std::tolower is undefined for negative values other than EOF, which a byte above 127 would
    // be where char is signed.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::optional<LanguageType> lookUp(std::string_view code) {
    std::string lower = lowercase(code);
    for (const CodeEntry& entry : kCodes) {
        if (entry.code == lower) return entry.language;
    }
    return std::nullopt;
}

std::optional<LanguageType> currentLanguage;

}  // namespace

LanguageType languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || value[0] == '\0') continue;
        // "ko_KR.UTF-8@euro": the language is what comes before territory, codeset and modifier.
        std::string_view locale(value);
        // "ko_KR.UTF-8" is cut at index 2 to "ko"; with no separator the find gives npos and the
        // whole value is the code.
        std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
        // The first non-empty value decides even when its language is unknown: "C" in LC_ALL gives
        // English although LANG may say "ko_KR".
        return lookUp(code).value_or(LanguageType::ENGLISH);
    }
    return LanguageType::ENGLISH;
}

LanguageType detectDeviceLanguage() {
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

LanguageType getCurrentLanguage() {
    if (!currentLanguage) currentLanguage = detectDeviceLanguage();
    return *currentLanguage;
}

void setCurrentLanguage(LanguageType language) {
    currentLanguage = language;
}

bool parseLanguageCode(const std::string& code, LanguageType& out) {
    std::optional<LanguageType> language = lookUp(code);
    if (!language) return false;
    out = *language;
    return true;
}

}  // namespace engine
