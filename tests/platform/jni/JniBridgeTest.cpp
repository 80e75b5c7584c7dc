// The host bridge over JNI in a real JVM: a stand-in of the host activity loads the game's library, every
// host operation arrives there with its arguments, what throws or is missing leaves nothing pending, and
// both native methods, found by the JVM under their JNI names, reach the current game scene.
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/base/Log.h"
#include "platform/DeviceServices.h"
#include "platform/jni/JniNativeCalls.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

JavaVM* vm = nullptr;
JNIEnv* env = nullptr;
jclass hostClass = nullptr;

// What the JVM itself prints (the -Xcheck:jni warnings among it).
std::mutex jvmOutputLock;
std::string jvmOutput;
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    char line[2048];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard<std::mutex> lock(jvmOutputLock);
    jvmOutput += line;
    return n;
}

/** One JVM for the whole run (a process can start only one), with the stand-in on its class path. */
class JvmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + ZANTIC_JNI_CLASSES;
        std::string library = std::string("-Dzantic.jni.library=") + ZANTIC_JNI_LIBRARY;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>(library.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        jclass local = env->FindClass(ZANTIC_HOST_CLASS_PATH);
        ASSERT_NE(local, nullptr) << "no stand-in in " << ZANTIC_JNI_CLASSES;
        hostClass = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        // Touching a static field initialises the class, whose initialiser loads the game's library.
        ASSERT_NE(env->GetStaticFieldID(hostClass, "calls", "Ljava/util/List;"), nullptr);
        ASSERT_FALSE(env->ExceptionCheck());
    }
    void TearDown() override {
        if (vm == nullptr) return;
        env->DeleteGlobalRef(hostClass);
        vm->DestroyJavaVM();
        vm = nullptr;
    }
};
const ::testing::Environment* const jvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

/** The Java string's text in UTF-8, as Java itself encodes it. */
std::string toUtf8(JNIEnv* e, jstring text) {
    jclass stringClass = e->FindClass("java/lang/String");
    const jmethodID getBytes = e->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = e->NewStringUTF("UTF-8");
    auto bytes = static_cast<jbyteArray>(e->CallObjectMethod(text, getBytes, charset));
    EXPECT_FALSE(e->ExceptionCheck());
    std::string out(static_cast<std::size_t>(e->GetArrayLength(bytes)), '\0');
    e->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    e->DeleteLocalRef(bytes);
    e->DeleteLocalRef(charset);
    e->DeleteLocalRef(stringClass);
    return out;
}

/** How the stand-in writes a call down: name(arg,arg,...). */
std::string recordOf(const platform_test::HostOperation& op) {
    std::string line = op.method + "(";
    for (std::size_t i = 0; i < op.args.size(); ++i) {
        if (i > 0) line += ",";
        const int* number = std::get_if<int>(&op.args[i]);
        line += number ? std::to_string(*number) : std::get<std::string>(op.args[i]);
    }
    return line + ")";
}

class JniBridgeTest : public SceneTest {
  protected:
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        SceneTest::SetUp();
        engine::clearLog();
        takeCalls();
    }

    /** The stand-in's record of calls since the last take, emptied. */
    static std::vector<std::string> takeCalls() {
        jfieldID field = env->GetStaticFieldID(hostClass, "calls", "Ljava/util/List;");
        jobject list = env->GetStaticObjectField(hostClass, field);
        jclass listClass = env->FindClass("java/util/List");
        const jmethodID size = env->GetMethodID(listClass, "size", "()I");
        const jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
        const jmethodID clear = env->GetMethodID(listClass, "clear", "()V");
        std::vector<std::string> calls;
        const jint count = env->CallIntMethod(list, size);
        EXPECT_FALSE(env->ExceptionCheck());
        for (jint i = 0; i < count; ++i) {
            auto text = static_cast<jstring>(env->CallObjectMethod(list, get, i));
            EXPECT_FALSE(env->ExceptionCheck());
            calls.push_back(toUtf8(env, text));
            env->DeleteLocalRef(text);
        }
        env->CallVoidMethod(list, clear);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(listClass);
        env->DeleteLocalRef(list);
        return calls;
    }
    /** Calls one of the stand-in's native methods as the host would. */
    static void callNative(const char* name, int kind) {
        const jmethodID method = env->GetStaticMethodID(hostClass, name, "(I)V");
        ASSERT_NE(method, nullptr) << name;
        env->CallStaticVoidMethod(hostClass, method, static_cast<jint>(kind));
        ASSERT_FALSE(env->ExceptionCheck()) << name << " was not found under its JNI name";
    }
    static void setThrowIn(const char* method) {
        jfieldID field = env->GetStaticFieldID(hostClass, "throwIn", "Ljava/lang/String;");
        jstring name = env->NewStringUTF(method);
        env->SetStaticObjectField(hostClass, field, name);
        env->DeleteLocalRef(name);
    }
    static bool logged(const std::string& text) {
        for (const std::string& line : engine::getLogLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    static std::string jvmSaid() {
        std::lock_guard<std::mutex> lock(jvmOutputLock);
        return jvmOutput;
    }
};

TEST_F(JniBridgeTest, LoadingTheHostClassPointsTheGamesCallsAtIt) {
    EXPECT_NE(dynamic_cast<JniNativeCalls*>(DeviceServices::getNativeCalls()), nullptr);
}

TEST_F(JniBridgeTest, EveryOperationArrivesWithItsArguments) {
    std::vector<std::string> expected;
    for (const platform_test::HostOperation& op : platform_test::everyHostOperation()) {
        op.invoke();
        expected.push_back(recordOf(op));
    }
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_FALSE(env->ExceptionCheck());
    // Every reference a call makes is let go: a thread of the game never returns to Java to drop them,
    // and the checking JVM warns once a frame holds more than its capacity.
    for (int i = 0; i < 100; ++i) DeviceServices::showShareView("link", "path", i);
    EXPECT_EQ(takeCalls().size(), 100u);
    EXPECT_EQ(jvmSaid().find("WARNING"), std::string::npos) << jvmSaid();
}

TEST_F(JniBridgeTest, AnExceptionFromTheHostIsLoggedAndCleared) {
    setThrowIn("showToastMessage");
    DeviceServices::showToastMessage("one");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(
        logged("HostActivity.showToastMessage(Ljava/lang/String;)V threw "
               "java.lang.IllegalStateException: no toast today"));
    DeviceServices::showToastMessage("two");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"showToastMessage(two)"});
    EXPECT_EQ(jvmSaid().find("WARNING"), std::string::npos) << jvmSaid();
}

TEST_F(JniBridgeTest, AMethodOrClassTheHostLacksIsSkippedSilently) {
    NativeCallInterface* calls = DeviceServices::getNativeCalls();
    EXPECT_TRUE(calls->hasStaticMethod(kHostActivityClass, "showRewardAd", "(I)V"));
    EXPECT_FALSE(calls->hasStaticMethod(kHostActivityClass, "showRewardAd", "()V"));
    EXPECT_FALSE(calls->hasStaticMethod(kHostActivityClass, "showLeaderboard", "()V"));
    EXPECT_FALSE(calls->hasStaticMethod("NoSuchActivity", "showBanner", "()V"));
    calls->callStaticVoidMethod(kHostActivityClass, "showRewardAd", "()V", {});
    calls->callStaticVoidMethod("NoSuchActivity", "showBanner", "()V", {});
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(engine::getLogLines().empty());
}

TEST_F(JniBridgeTest, BothNativeMethodsReachTheCurrentScene) {
    HelloWorld* scene = startGame();
    reachGameOver(scene);
    ASSERT_EQ(scene->getGameState(), GAME_CONTINUE);

    callNative("successRewardAd", 0);
    EXPECT_EQ(scene->getGameState(), GAME_READY);
    EXPECT_TRUE(scene->getIsRetryUsed());
    EXPECT_EQ(scene->getChildByTag(102), nullptr);

    DeviceServices::showRewardAd(1);  // the resume's advertisement, asked of the host
    callNative("failedRewardAd", 1);
    ticks(6);
    EXPECT_NE(currentScene, scene) << "the resume rebuilds the scene";
    // The rebuilt scene reports its score to the host as every new scene does.
    const std::vector<std::string> calls = takeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "showRewardAd(1)");
    EXPECT_EQ(calls.back(), "updateTopScoreLeaderboard(1)");
}

TEST(JniStrings, Utf8BecomesUtf16WithSurrogatesAndReplacements) {
    EXPECT_EQ(JniNativeCalls::toUtf16("a점ス🎉"), u"a점ス🎉");
    EXPECT_EQ(JniNativeCalls::toUtf16("\xff"
                                      "b"),
              u"\uFFFDb");
    EXPECT_EQ(JniNativeCalls::toUtf16(""), u"");
}

}  // namespace
