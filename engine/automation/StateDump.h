// The state dump: one JSON object with the engine's state and the sections the game registers.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace engine::automation {

/** Builds one member of the dump, called each time a dump is written. */
using DumpSection = std::function<nlohmann::ordered_json()>;

/** Adds (or replaces) the member `name`. "scene", "player" and "host" take their fixed places among the
    engine's members; other names follow them, in order of first registration. */
void registerDumpSection(const std::string& name, DumpSection section);
void unregisterDumpSection(const std::string& name);
/** Forgets every registered section (tests). */
void clearDumpSections();

/** The whole dump: tick, view, input, scene, nodes, store, player, host, audio, log, then the others. */
nlohmann::ordered_json buildStateDump();
/** The tree under `root` (the root itself not listed), depth first in drawing order: path (the classes
    from the root's child down, joined by "/"), type, tag, name, z, world x and y of the anchor point,
    world w and h, effective visibility and a label's text. */
nlohmann::ordered_json dumpNodes(const Node* root);
/** Writes buildStateDump() to `path` through writeJson, atomically; false, logged, when it cannot. */
bool writeStateDump(const std::string& path);

}  // namespace engine::automation
