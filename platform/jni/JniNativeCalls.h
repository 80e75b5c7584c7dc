// The native-call interface over JNI: the host activity's static methods called in the JVM that loaded the
// game, with texts handed over as Java strings. The only part of the game besides the natives that sees
// jni.h.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "platform/NativeCallInterface.h"

class JniNativeCalls : public NativeCallInterface {
  public:
    /** Calls into `vm`. Classes are looked up under `packagePath` ("org/zantic/game/"); `hostClass`, a
        global reference to the host activity's class taken while the library loaded, serves its name. */
    JniNativeCalls(JavaVM* vm, std::string packagePath, jclass hostClass);
    /** Lets go of the host class while the VM still runs. */
    void release(JNIEnv* env);

    /** Whether the class has that static method; a failed lookup leaves no exception behind. */
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override;
    /** Calls the static void method with strings and ints in order. An exception it throws is logged and
        cleared, never left pending; every local reference made is deleted. */
    void callStaticVoidMethod(const std::string& className, const std::string& name,
                              const std::string& signature, const std::vector<NativeArgument>& args) override;

    /** The text of `utf8` as UTF-16 code units (malformed bytes become U+FFFD). */
    static std::u16string toUtf16(const std::string& utf8);

  private:
    /** The calling thread's environment, attaching the thread when it is not yet attached. */
    JNIEnv* env();
    /** A local reference to the class, or null (with any exception cleared). */
    jclass findClass(JNIEnv* env, const std::string& className);
    /** Logs and clears a pending exception; true when there was one. */
    bool clearException(JNIEnv* env, const std::string& what);

    JavaVM* _vm;
    std::string _packagePath;
    jclass _hostClass;
};
