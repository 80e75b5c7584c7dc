// Nothing here may depend on the wall clock or on the machine: two runs with one seed and one script
// must give the same bytes.
#include "engine/automation/StateDump.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/automation/JsonNumber.h"
#include "engine/automation/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistValues.h"
#include "engine/services/SettingsStore.h"

namespace engine::automation {

namespace {

using Json = nlohmann::ordered_json;

// Built on first use, so a section can be registered even during static initialisation. The order
// of registration is the order in which buildStateDump() appends the application's sections.
std::vector<std::pair<std::string, DumpSection>>& sections() {
    static std::vector<std::pair<std::string, DumpSection>> registered;
    return registered;
}

const DumpSection* findSection(const std::string& name) {
    for (const auto& [key, section] : sections()) {
        if (key == name) return &section;
    }
    return nullptr;
}

// A section that is not registered leaves its key out altogether, rather than writing null.
void addSection(Json& dump, const std::string& name) {
    if (const DumpSection* section = findSection(name)) dump[name] = (*section)();
}

Json dumpView() {
    Json view = Json::object();
    const Director& director = Director::getInstance();
    const View* v = director.getView();
    // Without a view the frame size is written as zero, so the key is there in either case.
    view["frameSize"] = jsonPair(v ? v->getFrameSize() : Size::ZERO);
    view["visibleSize"] = jsonPair(director.getVisibleSize());
    view["visibleOrigin"] = jsonPair(director.getVisibleOrigin());
    view["contentScale"] = jsonFloat(director.getContentScaleFactor());
    return view;
}

Json dumpInput() {
    Json input = Json::array();
    for (const InputRecord& record : EventDispatcher::getInstance().getInputRecord()) {
        Json entry = Json::object();
        entry["tick"] = record.tick;
        entry["phase"] = record.phase;
        // A released key has a code and no place; the other phases have a place and no code. A
        // reader must look at the phase before it asks for "key" or for "x" and "y".
        if (record.phase == "keyReleased") {
            entry["key"] = record.keyCode;
        } else {
            entry["x"] = jsonFloat(record.location.x);
            entry["y"] = jsonFloat(record.location.y);
        }
        // Null, not an empty text, tells that nobody claimed the input.
        entry["claimedBy"] = record.claimedBy.empty() ? Json(nullptr) : Json(record.claimedBy);
        input.push_back(std::move(entry));
    }
    return input;
}

// Texts, numbers, booleans, arrays and dictionaries as themselves; data and dates as null.
Json plistToJson(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return flag != 0;
        }
        case PLIST_UINT:
            return plistIntegerValue(node);
        case PLIST_REAL: {
            double value = 0.0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_STRING:
            return plistText(node);
        case PLIST_ARRAY: {
            Json items = Json::array();
            // Nested arrays and dictionaries recurse; an item of a type without a JSON form still
            // takes its place as null, so the indices after it do not shift.
            for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i)
                items.push_back(plistToJson(plist_array_get_item(node, i)));
            return items;
        }
        case PLIST_DICT: {
            Json members = Json::object();
            forEachDictEntry(node,
                             [&](const char* key, plist_t value) { members[key] = plistToJson(value); });
            return members;
        }
        default:
            return nullptr;
    }
}

Json dumpStore() {
    SettingsStore& settings = SettingsStore::getInstance();
    // Sorted by key like the integers and booleans, the other types among them.
    const Json others = plistToJson(settings.getOtherValues());
    // The map does the sorting: the JSON type keeps the order of insertion, so copying from the
    // map writes the keys in order. Should a key be in both sources, the integer or boolean
    // replaces the other value.
    std::map<std::string, Json> sorted;
    for (const auto& item : others.items()) sorted[item.key()] = item.value();
    for (const auto& [key, value] : settings.getAll()) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            sorted[key] = *flag;
        } else {
            // What is not a bool has to be an int: std::get throws for another alternative. A new
            // type of setting needs a branch of its own here.
            sorted[key] = std::get<int>(value);
        }
    }
    Json store = Json::object();
    for (auto& [key, value] : sorted) store[key] = std::move(value);
    return store;
}

Json dumpAudio() {
    const AudioEngine& audio = AudioEngine::getInstance();
    Json music = Json::object();
    // The recorded state, not the device's: a real device's playback depends on the wall clock.
    music["file"] = audio.getMusicState().file;
    music["playing"] = audio.getMusicState().playing;
    Json effects = Json::array();
    for (const EffectPlay& play : audio.getEffectRecord()) {
        Json entry = Json::object();
        entry["tick"] = play.tick;
        entry["file"] = play.file;
        effects.push_back(std::move(entry));
    }
    Json result = Json::object();
    result["music"] = std::move(music);
    result["effects"] = std::move(effects);
    return result;
}

// What a node passes down to its children: its path, the product of the scales down to it, and
// whether it and its ancestors up to the running scene are visible.
struct NodeContext {
    std::string path;
    float scaleX = 1.0f, scaleY = 1.0f;
    bool visible = true;
};

// Lists the subtree with the children of negative z first, then the node, then the rest: children
// at z -1, 0 and 2 give -1, the node, 0, 2. This relies on the children being sorted by z, as the
// first loop stops at the first one that is not negative and the last loop takes up from the same
// index.
void dumpNode(const Node* node, const NodeContext& parent, Json& out) {
    NodeContext context;
    const std::string type = node->getClassName();
    context.path = parent.path.empty() ? type : parent.path + "/" + type;
    context.scaleX = parent.scaleX * node->getScaleX();
    context.scaleY = parent.scaleY * node->getScaleY();
    context.visible = parent.visible && node->isVisible();

    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        dumpNode(children[i], context, out);
    }

    // A position is given in the parent's space, so the parent converts it and not the node.
    // Without a parent it is taken as it stands.
    const Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const Size& size = node->getContentSize();
    Json entry = Json::object();
    entry["path"] = context.path;
    entry["type"] = type;
    entry["tag"] = node->getTag();
    entry["name"] = node->getName();
    entry["z"] = node->getLocalZOrder();
    entry["x"] = jsonFloat(world.x);
    entry["y"] = jsonFloat(world.y);
    // A negative scale mirrors a node, and the size stays positive: a width of 40 at scale -0.5
    // under a parent of scale 2 gives |40 * -1| = 40. Only scales enter here, so a rotated node
    // has its unrotated size.
    entry["w"] = jsonFloat(std::fabs(size.width * context.scaleX));
    entry["h"] = jsonFloat(std::fabs(size.height * context.scaleY));
    entry["visible"] = context.visible;
    const auto* label = dynamic_cast<const Label*>(node);
    // Null marks a node that is no label, which keeps it apart from a label whose text is empty.
    entry["text"] = label ? Json(label->getString()) : Json(nullptr);
    out.push_back(std::move(entry));

    for (; i < children.size(); ++i) dumpNode(children[i], context, out);
}

// The sections that buildStateDump() puts at fixed places among its own keys; its closing loop
// must pass over them. A name added here needs an addSection() call there, or its section is never
// written.
bool isPlacedByEngine(const std::string& name) {
    return name == "scene" || name == "player" || name == "host";
}

}  // namespace

// Registering a name again replaces the section where it stands, so names stay unique and the
// order of the dump does not change.
void registerDumpSection(const std::string& name, DumpSection section) {
    for (auto& [key, existing] : sections()) {
        if (key == name) {
            existing = std::move(section);
            return;
        }
    }
    sections().emplace_back(name, std::move(section));
}

// A name that is not registered is ignored.
void unregisterDumpSection(const std::string& name) {
    std::erase_if(sections(), [&](const auto& entry) { return entry.first == name; });
}

void clearDumpSections() {
    sections().clear();
}

Json dumpNodes(const Node* root) {
    Json nodes = Json::array();
    if (!root) return nodes;
    // The root is the running scene itself: the nodes below it are listed, with paths starting at them
    // ("HelloWorld/UIMenu").
    NodeContext context;
    // The path stays empty so that the children's paths start with their own type, but the scene's
    // scale and visibility still count: in a hidden scene every node is listed as not visible.
    // Without a scene the list is empty.
    context.scaleX = root->getScaleX();
    context.scaleY = root->getScaleY();
    context.visible = root->isVisible();
    for (const Node* child : root->getChildren()) dumpNode(child, context, nodes);
    return nodes;
}

// The keys are written in the order in which they are set here, so moving a line changes the bytes
// of the dump. The log is copied before the application's remaining sections run: what these log
// is missing from this dump.
Json buildStateDump() {
    Json dump = Json::object();
    dump["tick"] = Director::getInstance().getTickCount();
    dump["view"] = dumpView();
    dump["input"] = dumpInput();
    addSection(dump, "scene");
    dump["nodes"] = dumpNodes(Director::getInstance().getRunningScene());
    dump["store"] = dumpStore();
    addSection(dump, "player");
    addSection(dump, "host");
    dump["audio"] = dumpAudio();
    dump["log"] = getLogLines();
    // A copy: a section may register another while it runs.
    const auto registered = sections();
    for (const auto& [name, section] : registered) {
        // The second test keeps a section registered as "nodes" or "log", say, from replacing the
        // engine's own entry.
        if (!isPlacedByEngine(name) && !dump.contains(name)) dump[name] = section();
    }
    return dump;
}

bool writeStateDump(const std::string& path) {
    // The whole text is built before the file is touched, so a section that throws leaves an
    // earlier dump as it was.
    std::string text = writeJson(buildStateDump());
    text += '\n';
    return FileUtils::getInstance().writeFileAtomically(path, text);
}

}  // namespace engine::automation
