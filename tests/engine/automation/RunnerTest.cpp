// The main loop on the null backend: when script commands run relative to ticks, what platform events
// become, and how a run ends.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptPlayer.h"
#include "engine/automation/ScriptRecorder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runner.h"
#include "tests/engine/automation/AutomationTestSupport.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

// Adds nothing to Node but a type of its own, whose name the dumps are expected to give as the
// claimant of a touch.
class TouchPad : public Node {
  public:
    static TouchPad* create() { return createAutoreleased<TouchPad>(); }
};

// Builds a scene that counts its ticks and claims every touch; the view is the fixture's.
class CountingApplication : public Application {
  public:
    // Stands in for a game's launch. Returning false at the top leaves no scene behind, which is
    // how the tests produce a failed start.
    bool didFinishLaunching() override {
        if (failLaunch) return false;
        Director& director = Director::getInstance();
        if (!director.getView()) {
            // A run shuts the director down, view included; the next one starts like a fresh process.
            View* view = View::createWithFrameSize("Zantic", Size(480, 720));
            view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
            director.setView(view);
        }
        Scene* scene = Scene::create();
        TouchPad* pad = TouchPad::create();
        scene->addChild(pad);
        auto listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so the record names the pad as claimant for the end of
        // the touch as well as for its start.
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, pad);
        // An interval of 0 fires on every update, so `ticks` counts the updates that really ran.
        // The callback holds `this`, so the application has to outlive the scene.
        scene->schedule([this](float) { ++ticks; }, 0.0f, "count");
        director.runWithScene(scene);
        return true;
    }
    void didEnterBackground() override { ++backgrounds; }
    void willEnterForeground() override { ++foregrounds; }

    bool failLaunch = false;
    int ticks = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

// Couples the null backend with the counting application. Tests describe a run as script text or
// queued events, let the runner go, and then check the exit status, the application's counters and
// the dumped files. Tests that need hooks or single frames create their own Runner and put the
// backend back themselves.
class RunnerTest : public engine::testing::AutomationTest {
  protected:
    automation::ScriptPlayer player(const std::string& text) {
        automation::Script script;
        std::string error;
        EXPECT_TRUE(automation::Script::parse(text, "test", script, error)) << error;
        return automation::ScriptPlayer(std::move(script));
    }

    // Makes a new Runner for each call, so one test can run the application several times. The
    // script stays the caller's and can be inspected afterwards. No value for maxTicks means no
    // limit, which is different from 0.
    int run(automation::ScriptPlayer* script, std::optional<std::uint64_t> maxTicks = std::nullopt) {
        Runner runner(_backend, _application);
        runner.setScriptPlayer(script);
        runner.setMaxTicks(maxTicks);
        const int status = runner.run();
        // The runner detaches the backend on the way out; the fixture's tear-down expects it back.
        Director::getInstance().setBackend(&_backend);
        return status;
    }

    CountingApplication _application;
};

TEST_F(RunnerTest, CommandsOfTickNRunBeforeItsUpdate) {
    automation::ScriptPlayer script = player("@0 dump " + pathOf("launch.json") + "\n" +
                                             "@3 tap 10 20\n"
                                             "@5 dump " +
                                             pathOf("five.json") + "\n" +
                                             "@7 quit\n"
                                             "@9 dump " +
                                             pathOf("never.json") + "\n");
    // Commands come before the update of their tick, so the dump at 0 shows tick 0 and the one at
    // 5 shows tick 4. The quit at 7 leaves six updates and keeps the command at 9 from running.
    EXPECT_EQ(run(&script), 0);
    EXPECT_EQ(_application.ticks, 6);  // quit before tick 7's update
    EXPECT_EQ(readJson("launch.json")["tick"], 0);
    const Json five = readJson("five.json");
    EXPECT_EQ(five["tick"], 4);
    ASSERT_EQ(five["input"].size(), 2u);
    // The tap at 3 begins when two updates are complete, so it is recorded with tick 2. Its
    // release follows one tick later, which makes a single command two records.
    EXPECT_EQ(five["input"][0].dump(), R"({"tick":2,"phase":"began","x":10,"y":20,"claimedBy":"TouchPad"})");
    EXPECT_EQ(five["input"][1].dump(), R"({"tick":3,"phase":"ended","x":10,"y":20,"claimedBy":"TouchPad"})");
    EXPECT_FALSE(std::filesystem::exists(pathOf("never.json")));
}

TEST_F(RunnerTest, MaxTicksEndsTheRunAfterThatTick) {
    automation::ScriptPlayer script =
        player("@8 dump " + pathOf("eight.json") + "\n@9 dump " + pathOf("nine.json") + "\n");
    // Tick 8 still runs in full, but the loop ends before the commands of tick 9.
    EXPECT_EQ(run(&script, 8), 0);
    EXPECT_EQ(_application.ticks, 8);
    EXPECT_EQ(readJson("eight.json")["tick"], 7);  // tick 8's commands come before it
    EXPECT_FALSE(std::filesystem::exists(pathOf("nine.json")));

    _application.ticks = 0;
    // A limit of 0 launches the application and ends without an update, and still counts as
    // success. The earlier run took the view down, so this launch builds a new one.
    EXPECT_EQ(run(nullptr, 0), 0);
    EXPECT_EQ(_application.ticks, 0);
}

TEST_F(RunnerTest, PlatformEventsBecomeTouchesInDesignUnitsKeysAndLifecycleCalls) {
    auto push = [this](InputEvent::Type type, float x = 0, float y = 0, int key = 0) {
        InputEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.keyCode = key;
        _backend.pushEvent(event);
    };
    // 480 × 720 pixels show the 320 × 480 design at 1.5 pixels a unit, y down from the top.
    push(InputEvent::Type::PointerDown, 150, 300);
    // All events are queued before the run starts, so the runner finds them at its first poll, and
    // the dump at tick 2 already shows their effect.
    push(InputEvent::Type::PointerMove, 240, 360);
    push(InputEvent::Type::PointerUp, 240, 720);
    push(InputEvent::Type::KeyReleased, 0, 0, kKeyCodeBack);
    push(InputEvent::Type::Background);
    push(InputEvent::Type::Foreground);
    automation::ScriptPlayer script = player("@2 dump " + pathOf("input.json") + "\n@3 quit\n");
    EXPECT_EQ(run(&script), 0);
    const Json input = readJson("input.json")["input"];
    // Down, move, up and key make four records. The background and foreground events reach the
    // application but not the input record.
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(input[0]["phase"], "began");
    // Pixels are divided by 1.5 and y is flipped: (150, 300) becomes x = 100 and y = 480 - 200 =
    // 280. In the same way (240, 360) becomes (160, 240), and pixel row 720 becomes y = 0.
    EXPECT_EQ(input[0]["x"], 100);
    EXPECT_EQ(input[0]["y"], 280);
    EXPECT_EQ(input[1]["x"], 160);
    EXPECT_EQ(input[1]["y"], 240);
    EXPECT_EQ(input[2]["phase"], "ended");
    EXPECT_EQ(input[2]["y"], 0);
    EXPECT_EQ(input[3]["phase"], "keyReleased");
    EXPECT_EQ(_application.backgrounds, 1);
    EXPECT_EQ(_application.foregrounds, 1);
}

TEST_F(RunnerTest, TickHookRunsAfterTheScriptsCommandsAndEndCommandsRunHoweverTheRunEnds) {
    automation::ScriptPlayer script =
        player("@end dump " + pathOf("end.json") + "\n@2 tap 10 20\n@9 dump " + pathOf("never.json") + "\n");
    // The runner is created here because run() has no way to install a hook.
    Runner runner(_backend, _application);
    runner.setScriptPlayer(&script);
    std::vector<std::string> seen;
    // Each entry pairs the tick about to run with the number of input records so far, which shows
    // the order of script and hook.
    runner.setTickHook([&](std::uint64_t tick) {
        seen.push_back(std::to_string(tick) + ":" +
                       std::to_string(EventDispatcher::getInstance().getInputRecord().size()));
        // Ending here: the tick about to run does not.
        if (tick == 4) Director::getInstance().end();
    });
    EXPECT_EQ(runner.run(), 0);
    Director::getInstance().setBackend(&_backend);
    // The tap of tick 2 is delivered before the hook of tick 2 looks.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:1", "3:2", "4:2"}));
    // The hook ended the run ahead of tick 4, so three updates ran. The end command still wrote
    // its dump, although the script names it first and no quit command was reached.
    EXPECT_EQ(_application.ticks, 3);
    EXPECT_EQ(readJson("end.json")["tick"], 3);
    EXPECT_FALSE(std::filesystem::exists(pathOf("never.json")));
}

TEST_F(RunnerTest, InputFilterDecidesOnThePlatformsTouchesAndKeysOnly) {
    for (InputEvent::Type type :
         {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp, InputEvent::Type::KeyReleased,
          InputEvent::Type::Background, InputEvent::Type::Foreground, InputEvent::Type::Quit}) {
        InputEvent event;
        event.type = type;
        // The quit event is queued last, so the run ends by itself without a script or a tick
        // limit.
        _backend.pushEvent(event);
    }
    Runner runner(_backend, _application);
    int asked = 0;
    // Refuses everything it is asked about. Whatever still takes effect below must therefore have
    // bypassed the filter.
    runner.setInputFilter([&](const InputEvent&) {
        ++asked;
        return false;
    });
    EXPECT_EQ(runner.run(), 0);
    Director::getInstance().setBackend(&_backend);
    // Only the pointer down, the pointer up and the key are put to the filter. If it were asked
    // about quit as well, this run would not end.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(EventDispatcher::getInstance().getInputRecord().empty());
    EXPECT_EQ(_application.backgrounds, 1);
    EXPECT_EQ(_application.foregrounds, 1);
}

TEST_F(RunnerTest, QuitEventEndsTheRun) {
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    // The event waits in the queue before the run begins, so the loop ends ahead of the first
    // update.
    _backend.pushEvent(quit);
    EXPECT_EQ(run(nullptr), 0);
    EXPECT_EQ(_application.ticks, 0);
}

TEST_F(RunnerTest, FailuresGiveStatusOne) {
    // The null backend has no pixels, so a shot cannot be written.
    automation::ScriptPlayer script = player("@1 shot " + pathOf("frame.png") + "\n@2 quit\n");
    // The failed shot does not stop the script: the quit at tick 2 still runs and nothing stays
    // pending. The failure shows only in the status.
    EXPECT_EQ(run(&script), 1);
    EXPECT_EQ(script.getPendingCount(), 0u);

    // With a failed launch there is no scene to run, and the status reports it without any script.
    _application.failLaunch = true;
    EXPECT_EQ(run(nullptr), 1);

    // A window nobody can see is no run either: it ends before the first tick.
    _application.failLaunch = false;
    _application.ticks = 0;
    _backend.setOpenWindowFails(true);
    EXPECT_EQ(run(nullptr), 1);
    EXPECT_EQ(_application.ticks, 0);
    _backend.setOpenWindowFails(false);
}

TEST_F(RunnerTest, TheApplicationsCommandsRunBeforeTheUpdateOfTheirTick) {
    std::vector<int> ranAfter;
    // The outer function is called with the command's arguments and returns the action to perform
    // later. Both capture by reference, so `ranAfter` has to outlive the player.
    const automation::HostCommand mark{
        "mark", "mark", [&](const std::vector<std::string>&, std::string&) {
            return std::function<void()>([&] { ranAfter.push_back(_application.ticks); });
        }};
    automation::Script parsed;
    std::string error;
    // The extra command is passed to the parser along with the text, because the parser needs it
    // to turn each mark line into an action.
    ASSERT_TRUE(automation::Script::parse("@1 mark\n@3 mark\n@4 quit\n", "t.txt", parsed, error, {mark}))
        << error;
    automation::ScriptPlayer script(std::move(parsed));
    EXPECT_EQ(run(&script), 0);
    // The mark at tick 1 sees no update done and the one at tick 3 sees two, so host commands keep
    // the same order as the built-in ones.
    EXPECT_EQ(ranAfter, (std::vector<int>{0, 2}));
}

TEST_F(RunnerTest, ARecordedSessionReplaysToTheSameInputAndEnd) {
    // The platform's events arrive between ticks, several between two ticks and none for a while.
    const std::vector<std::pair<std::uint64_t, InputEvent>> session = [] {
        // Builds one event. The key code is set only for key releases and stays 0 for the other
        // types.
        const auto event = [](InputEvent::Type type, float x = 0, float y = 0) {
            InputEvent e;
            e.type = type;
            e.x = x;
            e.y = y;
            e.keyCode = type == InputEvent::Type::KeyReleased ? kKeyCodeBack : 0;
            return e;
        };
        using T = InputEvent::Type;
        // Each number is the tick whose poll should find the event. The list includes positions
        // just inside the window's edges and far outside it, several events for one tick, and a
        // resize in the middle, after which the same pixels mean other design points.
        return std::vector<std::pair<std::uint64_t, InputEvent>>{
            {2, event(T::PointerDown, 150.3f, 300.7f)},
            {2, event(T::PointerMove, 151, 299)},
            {5, event(T::PointerMove, 0.0001f, 719.9999f)},
            {6, event(T::PointerUp, 2e9f, -3e9f)},
            {9, event(T::KeyReleased)},
            {9, event(T::Background)},
            {9, event(T::Foreground)},
            {11, event(T::Resized, 390, 844)},
            {12, event(T::PointerDown, 195, 422)},
            {12, event(T::PointerUp, 195, 422)}};
    }();
    automation::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(pathOf("session.txt"), error)) << error;
    // Options are stored with the recording and come back from the loaded script as "--seed" and
    // "7".
    recorder.option("seed", "7");
    {
        // This script only adds a dump at the end. The events themselves come from the hook, as if
        // a platform had sent them.
        automation::ScriptPlayer ending = player("@end dump " + pathOf("recorded.json") + "\n");
        Runner runner(_backend, _application);
        runner.setScriptPlayer(&ending);
        std::size_t next = 0;
        runner.setTickHook([&](std::uint64_t tick) {
            // Pushed now, polled before the next tick.
            while (next < session.size() && session[next].first == tick + 1)
                _backend.pushEvent(session[next++].second);
            if (tick == 14) Director::getInstance().end();
        });
        // Passes each event to the recorder with the tick and point the runner reports, so the
        // file holds what the run really received.
        runner.setEventObserver([&](std::uint64_t tick, const InputEvent& event, Vec2 point) {
            recorder.record(tick, event, point);
        });
        EXPECT_EQ(runner.run(), 0);
        // The recorder needs the number of ticks run, since the events alone do not tell how long
        // the session went on after the last of them.
        recorder.finish(runner.getTicksRun());
        Director::getInstance().setBackend(&_backend);
    }
    const int recordedTicks = _application.ticks;
    const int recordedBackgrounds = _application.backgrounds;
    // The replay uses the same application object. The counts are saved above and cleared here so
    // that the two runs can be compared.
    _application.ticks = _application.backgrounds = _application.foregrounds = 0;

    automation::Script script;
    ASSERT_TRUE(automation::Script::loadFile(pathOf("session.txt"), script, error)) << error;
    EXPECT_EQ(script.getOptionArguments(), (std::vector<std::string>{"--seed", "7"}));
    std::ifstream recorded(pathOf("session.txt"));
    std::stringstream text;
    // The dump command is appended straight to the recorded text, so that text has to end with a
    // line break for this to be a line of its own.
    text << recorded.rdbuf() << "@end dump " << pathOf("replayed.json") << "\n";
    automation::ScriptPlayer replay = player(text.str());
    EXPECT_EQ(run(&replay), 0);

    EXPECT_EQ(_application.ticks, recordedTicks);
    EXPECT_EQ(_application.backgrounds, recordedBackgrounds);
    // Comparing the two runs alone would also pass if neither had seen the event, so the actual
    // count is checked too.
    EXPECT_EQ(_application.backgrounds, 1);
    const Json before = readJson("recorded.json"), after = readJson("replayed.json");
    EXPECT_EQ(after["tick"], before["tick"]);
    EXPECT_EQ(after["view"], before["view"]);  // the resize came back too
    // Four pointer events, one key and a second down and up make seven. The background, foreground
    // and resize events account for the other three of the ten and leave no input record.
    ASSERT_EQ(before["input"].size(), 7u);
    EXPECT_EQ(after["input"].dump(), before["input"].dump());
}

// A window whose clock the test sets, so the frames of a real-time loop can be stepped one by one.
class ClockedBackend : public NullBackend {
  public:
    // Makes the runner pace its ticks by getSeconds() instead of running them back to back. The
    // clock stands still until the test changes `now`.
    bool isRealTime() const override { return true; }
    double getSeconds() const override { return now; }
    // Starting away from 0 shows that the runner measures from its first reading. Counted from 0,
    // the first frame would owe far more than one tick.
    double now = 100.0;
};

TEST_F(RunnerTest, ASteppedRunIsTheSameRunOneFrameAtATime) {
    automation::ScriptPlayer script =
        player("@0 dump " + pathOf("launch.json") + "\n@3 tap 10 20\n@5 quit\n@end dump " +
               pathOf("end.json") + "\n");
    Runner runner(_backend, _application);
    runner.setScriptPlayer(&script);
    // begin() launches the application and runs the commands of tick 0, so the launch dump can be
    // read before any frame.
    ASSERT_TRUE(runner.begin());
    EXPECT_EQ(readJson("launch.json")["tick"], 0);
    int frames = 0;
    while (runner.runFrame()) {
        ++frames;
        EXPECT_EQ(runner.getSecondsToWait(), 0.0);  // headless: ticks back to back
    }
    EXPECT_FALSE(runner.runFrame());  // over stays over
    EXPECT_EQ(runner.finish(), 0);
    Director::getInstance().setBackend(&_backend);
    EXPECT_EQ(frames, 4);  // one tick a frame; the fifth frame meets the quit
    EXPECT_EQ(_application.ticks, 4);
    // The one tap gives a began and an ended record. The end dump is there only after finish(),
    // which also gives the exit status.
    EXPECT_EQ(readJson("end.json")["input"].size(), 2u);

    _application.failLaunch = true;
    Runner failing(_backend, _application);
    // A failed launch shows twice: begin() returns false, and finish() still has to turn that into
    // status 1.
    EXPECT_FALSE(failing.begin());
    EXPECT_EQ(failing.finish(), 1);
    Director::getInstance().setBackend(&_backend);
}

TEST_F(RunnerTest, AWindowFrameRunsTheTicksTheClockOwesAndDropsALongerBacklog) {
    ClockedBackend window;
    // Replaces the fixture's backend for this test. `window` is declared before the runner, which
    // refers to it, so it is destroyed later.
    Director::getInstance().setBackend(&window);
    Runner runner(window, _application);
    ASSERT_TRUE(runner.begin());
    // Sets the clock, runs one frame and returns how many updates that frame made. It also
    // requires the run to go on, so it cannot be used for the closing frame.
    const auto ticksAfterFrameAt = [&](double seconds) {
        window.now = seconds;
        const int before = _application.ticks;
        EXPECT_TRUE(runner.runFrame());
        return _application.ticks - before;
    };
    EXPECT_EQ(ticksAfterFrameAt(100.0), 1);  // the first is due at once
    // The clock has not moved since the first tick, so nothing is owed and the runner reports a
    // wait until the next one is due.
    EXPECT_EQ(ticksAfterFrameAt(100.0), 0);
    EXPECT_GT(runner.getSecondsToWait(), 0.0);
    // Since the first tick at 100.0, ticks have fallen due after 1, 2 and 3 tick lengths. The
    // remaining half is not enough for a fourth.
    EXPECT_EQ(ticksAfterFrameAt(100.0 + 3.5 * kTickSeconds), 3);
    // A stall (a tab in the background of a browser, a debugger) is not made up for tick by tick.
    EXPECT_EQ(ticksAfterFrameAt(110.0), Runner::kMaxCatchUpTicks);
    // The rest of the backlog is gone and time counts from 110.0 again: half a tick later nothing
    // is due. Had the backlog been kept, this frame would run more ticks.
    EXPECT_EQ(ticksAfterFrameAt(110.0 + 0.5 * kTickSeconds), 0);
    // One tick has come due by now. This is the fourth frame with an update, after the frames that
    // ran one, three and the capped number.
    EXPECT_EQ(ticksAfterFrameAt(110.0 + 1.5 * kTickSeconds), 1);
    // Only the frames that ran a tick drew: the others would have shown the same picture again.
    EXPECT_EQ(window.getPresentedFrameCount(), 4u);
    // What the window itself needs is drawn without a tick.
    for (InputEvent::Type type : {InputEvent::Type::Exposed, InputEvent::Type::Resized,
                                  InputEvent::Type::Background, InputEvent::Type::Foreground}) {
        InputEvent event;
        event.type = type;
        // For a resize, x and y carry the new size in pixels. It is the size the view already has,
        // so only the redraw is tested.
        event.x = 480;
        event.y = 720;
        window.pushEvent(event);
    }
    const std::uint64_t before = window.getPresentedFrameCount();
    // The last tick was due at 1.0 and the next is due at 2.0, so no update runs at 1.6. The four
    // queued events together cost one presented frame.
    EXPECT_EQ(ticksAfterFrameAt(110.0 + 1.6 * kTickSeconds), 0);
    EXPECT_EQ(window.getPresentedFrameCount(), before + 1);
    // The queue is empty now and still no tick is due, so the picture is not presented again.
    EXPECT_EQ(ticksAfterFrameAt(110.0 + 1.7 * kTickSeconds), 0);
    EXPECT_EQ(window.getPresentedFrameCount(), before + 1);

    Director::getInstance().end();
    EXPECT_FALSE(runner.runFrame());
    EXPECT_EQ(runner.finish(), 0);
    // `window` is destroyed when this test returns, so the director must point to the fixture's
    // backend before the tear-down uses it.
    Director::getInstance().setBackend(&_backend);
}

}  // namespace
