// The language the game speaks: read from the locale, or chosen explicitly.
#pragma once

#include <string>

namespace engine {

enum class LanguageType {
    ENGLISH = 0,
    CHINESE = 1,
    FRENCH = 2,
    ITALIAN = 3,
    GERMAN = 4,
    SPANISH = 5,
    DUTCH = 6,
    RUSSIAN = 7,
    KOREAN = 8,
    JAPANESE = 9,
    OTHER = 10
};

/** The language of the first non-empty locale value ("ko_KR.UTF-8" is Korean); English when none is
    set or the language is not one we know ("C", "POSIX"). Null arguments count as empty. */
LanguageType languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
/** languageFromLocale over LC_ALL, LC_MESSAGES and LANG of this process. */
LanguageType detectDeviceLanguage();

/** The process-wide language; detectDeviceLanguage() until set. */
LanguageType getCurrentLanguage();
void setCurrentLanguage(LanguageType language);

/** Parses a two-letter code such as "en", "ko" or "ja" (any case); false, `out` untouched, otherwise. */
bool parseLanguageCode(const std::string& code, LanguageType& out);

/** One text in each language the game speaks. */
struct TextInLanguages {
    const char* english;
    const char* korean;
    const char* japanese;

    /** The text in `language`: English for a language it has no text in. */
    constexpr const char* in(LanguageType language) const {
        switch (language) {
            case LanguageType::KOREAN:
                return korean;
            case LanguageType::JAPANESE:
                return japanese;
            default:
                return english;
        }
    }
};

}  // namespace engine
