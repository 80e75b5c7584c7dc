// Locale names to languages and language codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/services/Language.h"

namespace engine::testing {
namespace {

// Checks how a language is chosen from locale values, from the process environment and from a bare
// code. Locale values are taken in the order LC_ALL, LC_MESSAGES, LANG, and the first that is
// neither null nor empty decides alone, even when it names no supported language. Unknown locales
// fall back to English, whereas an unknown code is refused and leaves the output as it was.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    LanguageType expected;
};

TEST(LanguageTest, FirstNonEmptyLocaleValueDecides) {
    // "C" in LC_ALL gives English although LANG is Korean, because a set value ends the search.
    // "kok_IN" must not pass for "ko": the whole part before the underscore counts, in either
    // letter case, and endings such as ".UTF-8" or "@euro" are ignored.
    const std::vector<LocaleCase> cases = {
        {"ko_KR.UTF-8", nullptr, "en_US.UTF-8", LanguageType::KOREAN},
        {nullptr, "ja_JP", "ko_KR", LanguageType::JAPANESE},
        {"", "", "ja_JP", LanguageType::JAPANESE},
        {"C", nullptr, "ko_KR.UTF-8", LanguageType::ENGLISH},
        {nullptr, nullptr, "en_GB.UTF-8", LanguageType::ENGLISH},
        {nullptr, nullptr, "C", LanguageType::ENGLISH},
        {nullptr, nullptr, "C.UTF-8", LanguageType::ENGLISH},
        {nullptr, nullptr, "POSIX", LanguageType::ENGLISH},
        {"", "", "", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, LanguageType::ENGLISH},
        {nullptr, nullptr, "ko", LanguageType::KOREAN},
        {nullptr, nullptr, "KO_kr", LanguageType::KOREAN},
        {nullptr, nullptr, "kok_IN", LanguageType::ENGLISH},
        {nullptr, nullptr, "pt_BR", LanguageType::ENGLISH},
        {nullptr, nullptr, "zh_CN.UTF-8", LanguageType::CHINESE},
        {nullptr, nullptr, "fr_FR", LanguageType::FRENCH},
        {nullptr, nullptr, "de_DE@euro", LanguageType::GERMAN},
        {nullptr, nullptr, "it_IT", LanguageType::ITALIAN},
        {nullptr, nullptr, "es_ES", LanguageType::SPANISH},
        {nullptr, nullptr, "nl_NL", LanguageType::DUTCH},
        {nullptr, nullptr, "ru_RU.KOI8-R", LanguageType::RUSSIAN},
    };
    for (const LocaleCase& c : cases) {
        // A std::string must not be built from a null pointer, so null values are spelled out for
        // the trace.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(null)") + " / " +
                     (c.lcMessages ? c.lcMessages : "(null)") + " / " + (c.lang ? c.lang : "(null)"));
        EXPECT_EQ(languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST(LanguageTest, DeviceLanguageComesFromTheEnvironment) {
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", "ja_JP.UTF-8");
    ScopedEnv lang("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(detectDeviceLanguage(), LanguageType::JAPANESE);
    // A second guard on the same variable works because guards are undone in reverse: this one
    // unsets LC_ALL again, then the first one puts back the value from before the test.
    ScopedEnv allSet("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(detectDeviceLanguage(), LanguageType::ENGLISH);
}

TEST(LanguageTest, ParsesLanguageCodes) {
    LanguageType out = LanguageType::OTHER;
    for (const auto& [code, expected] :
         std::vector<std::pair<std::string, LanguageType>>{{"en", LanguageType::ENGLISH},
                                                           {"ko", LanguageType::KOREAN},
                                                           {"ja", LanguageType::JAPANESE},
                                                           {"JA", LanguageType::JAPANESE}}) {
        ASSERT_TRUE(parseLanguageCode(code, out)) << code;
        EXPECT_EQ(out, expected) << code;
    }
    // "kor" and "ko_KR" show that a longer name is not cut down to its first two letters; "xx" has
    // the right length but names no language.
    for (const char* bad : {"", "k", "kor", "ko_KR", "xx"}) {
        // Set again on each pass, so that a value written by one refused code can't be blamed on
        // the next.
        out = LanguageType::OTHER;
        EXPECT_FALSE(parseLanguageCode(bad, out)) << bad;
        EXPECT_EQ(out, LanguageType::OTHER) << bad;
    }
}

}  // namespace
}  // namespace engine::testing
