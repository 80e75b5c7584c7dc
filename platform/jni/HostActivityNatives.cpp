// What the JVM finds in the game's library: the load hook, which points the game's host calls at the host
// activity, and the host activity's two native methods, exported under JNI's naming rule for that class.
#include <jni.h>

#include <memory>

#include "engine/base/Log.h"
#include "platform/DeviceServices.h"
#include "platform/HostCallbacks.h"
#include "platform/jni/JniNativeCalls.h"

#if !defined(ZANTIC_HOST_PACKAGE_PATH) || !defined(ZANTIC_JNI_NATIVE_PREFIX)
#error "the build names the host activity's package (ZANTIC_HOST_PACKAGE)"
#endif

#define ZANTIC_JNI_JOIN2(prefix, name) prefix##name
#define ZANTIC_JNI_JOIN(prefix, name) ZANTIC_JNI_JOIN2(prefix, name)
#define ZANTIC_JNI_NATIVE(name) ZANTIC_JNI_JOIN(ZANTIC_JNI_NATIVE_PREFIX, name)

namespace {
// Made once the library loads and kept to the end: the VM may call back until the process exits.
std::unique_ptr<JniNativeCalls>& bridge() {
    static std::unique_ptr<JniNativeCalls> calls;
    return calls;
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Looked up now, while the host's class loader is the one in charge: a thread of the game's own
    // would only see the system classes.
    const std::string hostClass = std::string(ZANTIC_HOST_PACKAGE_PATH) + kHostActivityClass;
    jclass local = env->FindClass(hostClass.c_str());
    jclass global = nullptr;
    if (local != nullptr) {
        global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    } else {
        env->ExceptionClear();
        engine::logError("host bridge: no class %s", hostClass.c_str());
    }
    bridge() = std::make_unique<JniNativeCalls>(vm, ZANTIC_HOST_PACKAGE_PATH, global);
    DeviceServices::setNativeCalls(bridge().get());
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    DeviceServices::setNativeCalls(nullptr);
    JNIEnv* env = nullptr;
    if (bridge() && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        bridge()->release(env);
    bridge().reset();
}

extern "C" JNIEXPORT void JNICALL ZANTIC_JNI_NATIVE(successRewardAd)(JNIEnv*, jclass, jint kind) {
    HostCallbacks::successRewardAd(static_cast<int>(kind));
}

extern "C" JNIEXPORT void JNICALL ZANTIC_JNI_NATIVE(failedRewardAd)(JNIEnv*, jclass, jint kind) {
    HostCallbacks::failedRewardAd(static_cast<int>(kind));
}
