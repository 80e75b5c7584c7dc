// The state dump: the nodes in drawing order with world geometry, the engine's members and their order.
#include <string>
#include <vector>

#include "engine/automation/JsonNumber.h"
#include "engine/automation/JsonWriter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/automation/AutomationTestSupport.h"

using namespace engine;
using automation::buildStateDump;
using automation::dumpNodes;
using Json = nlohmann::ordered_json;

namespace {

// Adds nothing to Node but a type of its own, so the dump has a distinct class name to show in
// "type", "path" and "claimedBy".
class Panel : public Node {
  public:
    static Panel* create() { return createAutoreleased<Panel>(); }
};

// runScene, pathOf and readJson come from the base fixture.
class StateDumpTest : public engine::testing::AutomationTest {};

// Returns the first match, so siblings of the same type cannot be told apart by path. The pointer
// leads into `nodes`, which must outlive it, and is null when nothing matches; tests that
// dereference it directly rely on the node being listed.
const Json* findByPath(const Json& nodes, const std::string& path) {
    for (const Json& node : nodes) {
        if (node["path"] == path) return &node;
    }
    return nullptr;
}

TEST_F(StateDumpTest, NodesAreListedDepthFirstInDrawingOrder) {
    Scene* scene = runScene();
    Panel* panel = Panel::create();
    scene->addChild(panel, 2, 100);
    Node* behind = Node::create();
    behind->setName("behind");
    // A negative z puts this child before its own parent in drawing order, while the label at z 0
    // comes after the parent.
    panel->addChild(behind, -1);
    Label* label = Label::createWithTTF("X10", "fonts/arial.ttf", 20);
    panel->addChild(label, 0, 7);
    Sprite* low = Sprite::createWithSpriteFrameName("ball.png");
    // Added after the panel but with z 1 against 2, so it must be listed first.
    scene->addChild(low, 1);
    Node* last = Node::create();
    scene->addChild(last, 2);  // same z as the panel, added later: drawn after the panel's subtree

    const Json nodes = dumpNodes(scene);
    std::vector<std::string> order;
    for (const Json& node : nodes)
        order.push_back(node["path"].get<std::string>() + "#" + node["name"].get<std::string>());
    // Each entry is path#name, and a node without a name leaves nothing after the "#". The scene's
    // own name is not part of any path.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Sprite#", "Panel/Node#behind", "Panel#", "Panel/Label#", "Node#"}));

    const Json& panelEntry = *findByPath(nodes, "Panel");
    EXPECT_EQ(panelEntry["type"], "Panel");
    EXPECT_EQ(panelEntry["tag"], 100);
    EXPECT_EQ(panelEntry["z"], 2);
    // A node that has no text still carries the member, as null, so readers of the dump can count
    // on the key.
    EXPECT_TRUE(panelEntry["text"].is_null());
    const Json& labelEntry = *findByPath(nodes, "Panel/Label");
    EXPECT_EQ(labelEntry["text"], "X10");
    EXPECT_EQ(labelEntry["tag"], 7);
    // The expected width goes through jsonFloat as well, so both sides have had the same
    // conversion from float.
    EXPECT_EQ(labelEntry["w"], automation::jsonFloat(label->getContentSize().width));
    EXPECT_GT(labelEntry["h"].get<float>(), 0.0f);
}

TEST_F(StateDumpTest, GeometryIsInWorldSpaceAndVisibilityIsInherited) {
    Scene* scene = runScene();
    Panel* panel = Panel::create();
    panel->setPosition(100, 50);
    panel->setScale(2.0f, -0.5f);
    panel->setContentSize(Size(10, 10));
    scene->addChild(panel);
    Sprite* child = Sprite::createWithSpriteFrameName("ball.png");
    child->setPosition(5, 20);
    panel->addChild(child);
    Label* hiddenText = Label::createWithTTF("hidden", "fonts/arial.ttf", 12);
    panel->addChild(hiddenText);
    // Hiding the parent must hide both children in the dump, even the label whose own flag is set
    // to true on the next line.
    panel->setVisible(false);
    hiddenText->setVisible(true);

    const Json nodes = dumpNodes(scene);
    const Json& panelEntry = *findByPath(nodes, "Panel");
    EXPECT_EQ(panelEntry["x"], 100);
    EXPECT_EQ(panelEntry["y"], 50);
    EXPECT_EQ(panelEntry["w"], 20);
    EXPECT_EQ(panelEntry["h"], 5);  // absolute, though the scale flips it
    const Json& childEntry = *findByPath(nodes, "Panel/Sprite");
    // The child's position passes through the panel's scale and offset: x is 100 + 5 * 2 = 110,
    // and y is 50 + 20 * -0.5 = 40.
    EXPECT_EQ(childEntry["x"], 110);
    EXPECT_EQ(childEntry["y"], 40);
    EXPECT_EQ(childEntry["w"], automation::jsonFloat(child->getContentSize().width * 2.0f));
    EXPECT_EQ(childEntry["h"], automation::jsonFloat(child->getContentSize().height * 0.5f));
    EXPECT_FALSE(childEntry["visible"].get<bool>());
    EXPECT_FALSE((*findByPath(nodes, "Panel/Label"))["visible"].get<bool>());
    EXPECT_EQ(findByPath(nodes, "Scene"), nullptr);  // the running scene itself is not listed
}

TEST_F(StateDumpTest, MembersComeInTheirFixedOrderWithGameSectionsInPlace) {
    runScene();
    // Sections are registered in an order unlike the expected one, to show that registration order
    // does not decide where "scene", "player" and "host" go. "extra" has no fixed place and lands
    // after the engine's members.
    automation::registerDumpSection("extra", [] { return Json("last"); });
    automation::registerDumpSection("host", [] { return Json::array(); });
    automation::registerDumpSection("scene", [] { return Json{{"score", 1}}; });
    automation::registerDumpSection("player", [] { return Json{{"score", 2}}; });
    automation::registerDumpSection("scene", [] { return Json{{"score", 3}}; });  // replaces the first

    const Json dump = buildStateDump();
    std::vector<std::string> keys;
    // The ordered json type keeps insertion order, so walking the items gives the order in which
    // the dump was built; the plain json type would sort the keys.
    for (const auto& item : dump.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"tick", "view", "input", "scene", "nodes", "store", "player",
                                              "host", "audio", "log", "extra"}));
    EXPECT_EQ(dump["scene"]["score"], 3);

    automation::unregisterDumpSection("scene");
    // Without its section the member is absent altogether, not present as null.
    EXPECT_FALSE(buildStateDump().contains("scene"));
}

TEST_F(StateDumpTest, EngineMembersReportViewInputStoreAudioAndLog) {
    Scene* scene = runScene();
    Director::getInstance().setContentScaleFactor(32.0f / 15.0f);
    auto listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, and the dump then names the claiming listener's node by its
    // type, here "Panel".
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Panel* pad = Panel::create();
    scene->addChild(pad);
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, pad);
    EventDispatcher::getInstance().dispatchTouch(TouchPhase::Began, Vec2(160, 100.5f));
    EventDispatcher::getInstance().dispatchTouch(TouchPhase::Ended, Vec2(161, 99));
    // No listener in this test handles keys, so this entry must show null as its claimant.
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    SettingsStore::getInstance().setIntegerForKey("BEST_SCORE", 12);
    SettingsStore::getInstance().setBoolForKey("SAVE_TUTORIAL", true);
    AudioEngine::getInstance().playBackgroundMusic("sounds/intrometal.mp3", true);
    AudioEngine::getInstance().playEffect("sounds/tick2.mp3");
    log("hello %d", 5);

    const Json dump = buildStateDump();
    EXPECT_EQ(dump["tick"], 0);
    // Compares the written text to pin down the layout too: members indented by two spaces, number
    // arrays kept on one line, whole floats without a fraction, and 32/15 printed as the float
    // 2.1333334.
    EXPECT_EQ(
        automation::writeJson(dump["view"]),
        "{\n  \"frameSize\": [480, 720],\n  \"visibleSize\": [320, 480],\n  \"visibleOrigin\": [0, 0],\n"
        "  \"contentScale\": 2.1333334\n}");
    ASSERT_EQ(dump["input"].size(), 3u);
    // dump() gives compact text, so this checks the order of the members as well as their values.
    EXPECT_EQ(dump["input"][0].dump(), R"({"tick":0,"phase":"began","x":160,"y":100.5,"claimedBy":"Panel"})");
    EXPECT_EQ(dump["input"][1]["phase"], "ended");
    EXPECT_EQ(dump["input"][2].dump(), R"({"tick":0,"phase":"keyReleased","key":6,"claimedBy":null})");
    EXPECT_EQ(dump["store"].dump(), R"({"BEST_SCORE":12,"SAVE_TUTORIAL":true})");
    EXPECT_EQ(
        dump["audio"].dump(),
        R"({"music":{"file":"sounds/intrometal.mp3","playing":true},"effects":[{"tick":0,"file":"sounds/tick2.mp3"}]})");
    // Looks at the last line only, so messages logged earlier by the engine do not disturb the
    // test.
    EXPECT_EQ(dump["log"].back(), "hello 5");
}

TEST_F(StateDumpTest, WritesTheDumpAsAFileAndFailsOnAnUnwritablePath) {
    runScene();
    ASSERT_TRUE(automation::writeStateDump(pathOf("state.json")));
    const Json dump = readJson("state.json");
    EXPECT_TRUE(dump["nodes"].is_array());
    // The parent folder does not exist, and the writer must report failure instead of creating it.
    EXPECT_FALSE(automation::writeStateDump(pathOf("missing/folder/state.json")));
}

TEST_F(StateDumpTest, BytesThatAreNoUtf8AreReplacedNotThrownOn) {
    // The byte 0xFF can never occur in UTF-8. By default the json library throws when it writes
    // such a string, so bad bytes have to be replaced before or during writing, in keys as well as
    // values.
    SettingsStore::getInstance().setIntegerForKey("key\xff", 1);
    // 0xC3 opens a two-byte sequence but a space follows, so that one byte is replaced and the
    // space survives. The space also ends the hex escape; a letter from a to f there would be read
    // as part of it.
    log("folder /tmp/d\xc3 is odd");
    ASSERT_TRUE(automation::writeStateDump(pathOf("state.json")));
    const Json dump = readJson("state.json");
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["store"]["key\xEF\xBF\xBD"], 1);
    EXPECT_EQ(dump["log"].back(), "folder /tmp/d\xEF\xBF\xBD is odd");
    // The complete three-byte character stays as it is, while the two bytes of the cut one become
    // a single replacement character, EF BF BD.
    EXPECT_EQ(automation::writeJson(Json::array({"ok \xE2\x82\xAC", "cut \xE2\x82"})),
              "[\"ok \xE2\x82\xAC\", \"cut \xEF\xBF\xBD\"]");
}

TEST_F(StateDumpTest, TheStoreListsValuesOfEveryTypeInKeyOrder) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the dump below reads the store.
    std::ofstream(pathOf("settings.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>b</key><string>text</string>"
           "<key>a</key><integer>2</integer><key>c</key><array><real>0.5</real><true/></array>"
           "<key>d</key><dict><key>x</key><integer>-4</integer></dict></dict></plist>";
    const Json store = buildStateDump()["store"];
    // The file lists b before a, but the dump sorts by key. Arrays and nested dictionaries keep
    // their structure, and numbers and booleans stay unquoted.
    EXPECT_EQ(store.dump(), R"({"a":2,"b":"text","c":[0.5,true],"d":{"x":-4}})");
}

}  // namespace
