// The messages the game shows in the player's language, and the rule that picks the language.
#pragma once

#include <cstdint>

#include "engine/services/Language.h"

/** The messages that exist in English, Korean and Japanese. */
enum Localized_Message : std::int32_t {
    LOCALIZED_MESSAGE_STATUS_SAVED = 0,
    LOCALIZED_MESSAGE_ASK_SAVE = 1,
    LOCALIZED_MESSAGE_USE_IN_STOP_STATE = 2,
    LOCALIZED_MESSAGE_NO_SAVED_DATA = 3,
    LOCALIZED_MESSAGE_ASK_RESUME = 4,
    LOCALIZED_MESSAGE_USE_WHEN_BALL_MOVES = 5,
    LOCALIZED_MESSAGE_USE_AFTER_ALL_FIRED = 6,
    LOCALIZED_MESSAGE_ASK_DESTROY = 7,
    LOCALIZED_MESSAGE_SAVE_FAILED = 8,
};

/** Number of values of Localized_Message. */
inline constexpr int kLocalizedMessageCount = 9;

/** The text of `message` in `language`: Korean and Japanese have their own texts, every other language
    gets the English one. Line breaks are real '\n'. An unknown message gives the empty text. */
const char* getLocalizedMessage(Localized_Message message, engine::LanguageType language);

/** The text of `message` in the current language, read at the time of the call. */
const char* getLocalizedMessage(Localized_Message message);
