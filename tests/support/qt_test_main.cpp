#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>

#include "tests/support/qt_test_application.h"

namespace {
std::unique_ptr<forms::qt::Application> application;
}

forms::qt::Application& testApplication() {
    return *application;
}

int main(int argc, char** argv) {
    // The checks of painted pixels and of focus assume a window system without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    application = std::make_unique<forms::qt::Application>(argc, argv);
    // Some tests set the locale variables, which must not change under the font loader's reads.
    application->waitForFontConfiguration();
    const int result = RUN_ALL_TESTS();
    application.reset();
    return result;
}
