#pragma once

#include <memory>

#include "tests/contract/driver.h"

namespace contract {

// On the test program's one Qt runtime (tests/support/qt_test_runtime.h).
std::unique_ptr<Driver> makeQtDriver();

}  // namespace contract
