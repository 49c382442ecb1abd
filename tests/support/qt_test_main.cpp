#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>

#include "tests/support/qt_test_runtime.h"

namespace {
std::unique_ptr<forms::qt::Runtime> runtime;
}

forms::qt::Runtime& testRuntime() {
    return *runtime;
}

int main(int argc, char** argv) {
    // The checks of painted pixels and of focus assume a window system without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    static constexpr forms::qt::ProgramNames names{"korvo-tests", "korvo-tests"};
    runtime = std::make_unique<forms::qt::Runtime>(argc, argv, names);
    // Some tests set the locale variables, which must not change under the font loader's reads.
    runtime->waitForFontConfiguration();
    const int result = RUN_ALL_TESTS();
    runtime.reset();
    return result;
}
