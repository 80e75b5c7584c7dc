// The game's members of the automation dump: the scene, the player record and the host calls.
#pragma once

/** Registers "scene", "player" and "host" with the state dump. */
void registerGameDumpSections();
