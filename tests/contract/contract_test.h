#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/contract/driver.h"
#include "tests/support/toy_form.h"

namespace contract {

// The contract's cases, each on a fresh driver of the backend that instantiates the suite:
//   INSTANTIATE_TEST_SUITE_P(Backend, ContractTest, testing::Values(&makeBackendDriver),
//                            backendName("backend"));
class ContractTest : public testing::TestWithParam<DriverMaker> {
protected:
    void SetUp() override;
    // A new driver and a new toy form on it, for each case of a table.
    void fresh();

    Driver& driver() { return *driver_; }
    forms::Runtime& runtime() { return driver_->runtime(); }
    toy::ToyForm& toyForm() { return *form_; }
    // Runs of the handler at any depth.
    long runsOf(const std::string& handler) const;
    // The player's click, then one round of the loop, which serves it.
    void clickAndServe(forms::ControlId button);

private:
    std::unique_ptr<Driver> driver_;
    std::optional<toy::ToyForm> form_;
};

// Names the instantiation's one parameter, which gtest would print as an address.
inline auto backendName(const char* name) {
    return [name](const testing::TestParamInfo<DriverMaker>&) { return std::string(name); };
}

}  // namespace contract
