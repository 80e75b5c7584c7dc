// One JVM for the JNI tests, started with the host activity's stand-in on its class path (whose class
// initialiser loads the game's library), and a scene-test fixture that reads the stand-in's record of
// calls, calls its native methods as the host would and sets how it misbehaves.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

namespace jni_test {

inline JavaVM* vm = nullptr;
inline JNIEnv* env = nullptr;
inline jclass hostClass = nullptr;

// What the JVM itself prints (the -Xcheck:jni warnings among it).
inline std::mutex jvmOutputLock;
inline std::string jvmOutput;
inline jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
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
        // A crash report goes to the temporary folder, never into the tree the test was started from.
        std::string errorFile =
            "-XX:ErrorFile=" +
            (std::filesystem::temp_directory_path() / "zantic-jvm-hs_err_pid%p.log").string();
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>(library.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>(errorFile.c_str()), nullptr},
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
inline const ::testing::Environment* const jvmEnvironment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

/** The Java string's text in UTF-8, as Java itself encodes it. */
inline std::string toUtf8(JNIEnv* e, jstring text) {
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
inline std::string recordOf(const platform_test::HostOperation& op) {
    std::string line = op.method + "(";
    for (std::size_t i = 0; i < op.args.size(); ++i) {
        if (i > 0) line += ",";
        const int* number = std::get_if<int>(&op.args[i]);
        line += number ? std::to_string(*number) : std::get<std::string>(op.args[i]);
    }
    return line + ")";
}

/** A scene test with the JVM's stand-in of the host activity behind the game's host calls. */
class JniBridgeTest : public SceneTest {
  protected:
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        SceneTest::SetUp();
        engine::clearLog();
        takeCalls();
    }
    void TearDown() override {
        setThrowIn("");
        setAnswerWithin("");
        SceneTest::TearDown();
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
    /** Makes the stand-in's `method` throw at its next call; "*" makes every method throw until "". */
    static void setThrowIn(const char* method) { setTextField("throwIn", method); }
    /** Makes the stand-in's showRewardAd answer within the call: "success", "failed", "both" (one of
        each, the one-answer rule's test) or "" (no answer: the test answers with callNative). */
    static void setAnswerWithin(const char* answer) { setTextField("answerWithin", answer); }
    static void setTextField(const char* name, const char* text) {
        jfieldID field = env->GetStaticFieldID(hostClass, name, "Ljava/lang/String;");
        jstring value = env->NewStringUTF(text);
        env->SetStaticObjectField(hostClass, field, value);
        env->DeleteLocalRef(value);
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

}  // namespace jni_test
