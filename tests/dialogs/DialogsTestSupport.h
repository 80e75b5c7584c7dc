// Dialog tests run in the overlays' headless world, in a language the test picks (English unless told).
#pragma once

#include "engine/services/Language.h"
#include "tests/screens/ScreensTestSupport.h"

namespace dialogs_test {

class DialogsTest : public screens_test::ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        _savedLanguage = engine::getCurrentLanguage();
        engine::setCurrentLanguage(engine::LanguageType::ENGLISH);
    }
    void TearDown() override {
        engine::setCurrentLanguage(_savedLanguage);
        ScreensTest::TearDown();
    }

  private:
    engine::LanguageType _savedLanguage = engine::LanguageType::ENGLISH;
};

}  // namespace dialogs_test
