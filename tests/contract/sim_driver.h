/*
 * Declares a factory whose caller owns the returned Driver outright.
 */
#pragma once

#include <memory>

#include "tests/contract/driver.h"

namespace contract {

std::unique_ptr<Driver> makeSimDriver();

}  // namespace contract
