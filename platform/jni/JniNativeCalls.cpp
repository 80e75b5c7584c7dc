/*
 * Carries calls from native code into Java. A call obtains the current thread's JNIEnv, resolves
 * the class and then the method ID, converts the arguments to jvalues and invokes the method; if
 * one of these is absent, the call is dropped without telling the caller. Two duties run through
 * the code: no exception may stay pending, since most JNI functions must not be called with one,
 * and local references are deleted by hand, since on a thread attached from native code they would
 * pile up until it detaches.
 */
#include "platform/jni/JniNativeCalls.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

JniNativeCalls::JniNativeCalls(JavaVM* vm, std::string packagePath, jclass hostClass)
    : _vm(vm), _packagePath(std::move(packagePath)), _hostClass(hostClass) {}

// Nulling the pointer makes a second call do nothing and sends findClass() to the ordinary lookup
// from then on.
void JniNativeCalls::release(JNIEnv* env) {
    if (_hostClass != nullptr) env->DeleteGlobalRef(_hostClass);
    _hostClass = nullptr;
}

std::u16string JniNativeCalls::toUtf16(const std::string& utf8) {
    std::u16string out;
    for (char32_t cp : engine::decodeUtf8(utf8)) {
        // Code points above U+FFFF take a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
        // give 0xD83D and whose lower ten bits give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// A JNIEnv is valid only on its own thread, so it is asked for on each call and not stored.
JNIEnv* JniNativeCalls::env() {
    JNIEnv* env = nullptr;
    if (_vm == nullptr) return nullptr;
    if (_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        engine::logError("host bridge: this thread cannot join the VM");
        return nullptr;
    }
    return env;
}

bool JniNativeCalls::clearException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the lookups below, which must not run with an exception pending; `thrown`
    // still holds the object for toString().
    env->ExceptionClear();
    std::string description = "an exception";
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = object ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
    jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();  // describing it failed: the plain words do
    if (text != nullptr) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        if (chars != nullptr) {
            description = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
        env->DeleteLocalRef(text);
    }
    if (object != nullptr) env->DeleteLocalRef(object);
    env->DeleteLocalRef(thrown);
    engine::logError("host bridge: %s threw %s", what.c_str(), description.c_str());
    return true;
}

jclass JniNativeCalls::findClass(JNIEnv* env, const std::string& className) {
    if (className == kHostActivityClass && _hostClass != nullptr) {
        // A fresh local reference lets callers delete the result in the same way whichever branch
        // it came from, while the global one stays intact.
        return static_cast<jclass>(env->NewLocalRef(_hostClass));
    }
    jclass found = env->FindClass((_packagePath + className).c_str());
    if (env->ExceptionCheck()) env->ExceptionClear();  // a class the host lacks is no error
    return found;
}

bool JniNativeCalls::hasStaticMethod(const std::string& className, const std::string& name,
                                     const std::string& signature) {
    JNIEnv* e = env();
    if (e == nullptr) return false;
    jclass type = findClass(e, className);
    if (type == nullptr) return false;
    const jmethodID method = e->GetStaticMethodID(type, name.c_str(), signature.c_str());
    if (e->ExceptionCheck()) e->ExceptionClear();  // NoSuchMethodError: the host lacks the method
    e->DeleteLocalRef(type);
    return method != nullptr;
}

void JniNativeCalls::callStaticVoidMethod(const std::string& className, const std::string& name,
                                          const std::string& signature,
                                          const std::vector<NativeArgument>& args) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    jclass type = findClass(e, className);
    if (type == nullptr) return;
    const jmethodID method = e->GetStaticMethodID(type, name.c_str(), signature.c_str());
    if (method == nullptr) {
        if (e->ExceptionCheck()) e->ExceptionClear();
        e->DeleteLocalRef(type);
        return;
    }
    // jvalue is a union and CallStaticVoidMethodA does not convert types, so the arguments must
    // match the signature in number, order and kind.
    std::vector<jvalue> values(args.size());
    std::vector<jobject> made;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = static_cast<jint>(*number);
            continue;
        }
        const std::u16string text = toUtf16(std::get<std::string>(args[i]));
        // NewString takes UTF-16 with a length. NewStringUTF would expect Java's modified UTF-8,
        // which encodes characters above U+FFFF differently.
        jstring string =
            e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
        if (string == nullptr) {  // out of memory in the VM: the call cannot be made
            clearException(e, className + "." + name + " (its text)");
            for (jobject ref : made) e->DeleteLocalRef(ref);
            e->DeleteLocalRef(type);
            return;
        }
        made.push_back(string);
        values[i].l = string;
    }
    e->CallStaticVoidMethodA(type, method, values.data());
    clearException(e, className + "." + name + signature);
    for (jobject ref : made) e->DeleteLocalRef(ref);
    e->DeleteLocalRef(type);
}
