// Starts the recording of a session (--record): the settings of play first, then the recorder writes the
// input as it comes.
#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "engine/automation/ScriptRecorder.h"

/** Opens `options.recordFile` and writes the settings that make a headless replay the same game: the
    seed the run uses (drawn or given), the frame size, the language the game speaks, the answers to
    advertisements, the options that change play, and whether the host shows notices (a window does);
    `version` names the build in its first line.
    False, with `error`, when the file cannot be written. */
bool beginSessionRecording(engine::automation::ScriptRecorder& recorder, const CommandLineOptions& options,
                           std::uint32_t seed, const std::string& version, std::string& error);
