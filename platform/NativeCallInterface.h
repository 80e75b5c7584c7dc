// The small interface through which the game calls the host activity's static methods.
#pragma once

#include <string>
#include <variant>
#include <vector>

/** One argument of a host call: a text or a 32-bit integer. */
using NativeArgument = std::variant<std::string, int>;

class NativeCallInterface {
  public:
    virtual ~NativeCallInterface() = default;
    /** Whether the host class offers the static method `name` with the JVM-style `signature`. */
    virtual bool hasStaticMethod(const std::string& className, const std::string& name,
                                 const std::string& signature) = 0;
    /** Calls that static method with the arguments in order; returns nothing. */
    virtual void callStaticVoidMethod(const std::string& className, const std::string& name,
                                      const std::string& signature,
                                      const std::vector<NativeArgument>& args) = 0;
};

/** The host class the game calls. */
inline constexpr const char* kHostActivityClass = "HostActivity";
