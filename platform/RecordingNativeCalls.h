// A host that offers every method and does nothing but record the calls (used until a real host is set).
#pragma once

#include "platform/NativeCallInterface.h"

class RecordingNativeCalls : public NativeCallInterface {
  public:
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override;
    void callStaticVoidMethod(const std::string& className, const std::string& name,
                              const std::string& signature, const std::vector<NativeArgument>& args) override;
};
