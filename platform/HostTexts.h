// The texts the hosts show over the game (their notices), in the player's language.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/services/Language.h"

enum class HostText {
    Message,
    Share,
    GetTheGame,
    ScreenshotSavedTo,
    PathCopied,
    ScreenshotNotSaved,
    Leaderboard,
    NoScoresYet,
    AlreadyRunning,
    OtherCopyUsesTheDataFolder,
    KeepsNothingUntilTheOtherCopyCloses,
    OtherTabUsesTheData,
    KeepsNothingUntilTheOtherTabCloses,
    NothingWillBeSaved,
    TheDataFolder,
    StartWithADataFolder,
    ThisVisitIsNotKept,
};

/** Number of values of HostText. */
inline constexpr int kHostTextCount = 17;

/** `text` in `language`: Korean and Japanese have their own, every other language gets the English one.
    A '\n' starts a new line of the notice. */
const char* getHostText(HostText text, engine::LanguageType language);

/** `text` in the current language, read at the time of the call. */
const char* getHostText(HostText text);

/** The lines of a notice made of `parts` in order, each split at its line breaks; an empty part is one
    empty line. */
std::vector<std::string> noticeLines(std::initializer_list<std::string> parts);
