/*
 * Supplies three sections of the automation state dump as ordered JSON. Registration hands over
 * the builder functions rather than their results, so a builder reads the current scene, the
 * player record or the host call record at the moment it is called.
 */
#include "app/GameStateDump.h"

#include "engine/automation/JsonNumber.h"
#include "engine/automation/StateDump.h"
#include "persistence/PlayerStatus.h"
#include "platform/HostCallRecord.h"
#include "scene/HelloWorld.h"

using Json = nlohmann::ordered_json;
using engine::automation::jsonFloat;

namespace {
Json sceneSection() {
    // With no scene running the section is a JSON null.
    return currentScene ? currentScene->dumpState() : Json(nullptr);
}

Json playerSection() {
    PlayerStatus* p = PlayerStatus::sharedInstance();
    return Json{{"score", p->getScore()},
                {"bestScore", p->getBestScore()},
                {"isResumeStart", p->getIsResumeStart()},
                {"isRetryUsed", p->getIsRetryUsed()},
                {"usedTutorial", p->getIsUsedTutorial()},
                {"usedPullCount", p->getUsedPullCount()},
                {"firePosX", jsonFloat(p->getFirePosX())},
                {"soundOff", p->getIsSoundOff()}};
}

Json hostSection() {
    // Starts as an explicit array, so a run without host calls gives [] and not null.
    Json calls = Json::array();
    for (const HostCall& call : HostCallRecord::getInstance().getCalls()) {
        Json args = Json::array();
        for (const NativeArgument& arg : call.args) {
            if (const int* i = std::get_if<int>(&arg)) {
                args.push_back(*i);
            } else {
                // An argument that is not an int has to be a string: std::get throws
                // std::bad_variant_access on a mismatch, so a further type in NativeArgument needs
                // its own branch.
                args.push_back(std::get<std::string>(arg));
            }
        }
        calls.push_back(Json{
            {"tick", call.tick}, {"method", call.method}, {"signature", call.signature}, {"args", args}});
    }
    return calls;
}
}  // namespace

void registerGameDumpSections() {
    engine::automation::registerDumpSection("scene", sceneSection);
    engine::automation::registerDumpSection("player", playerSection);
    engine::automation::registerDumpSection("host", hostSection);
}
