/*
 * Runs the whole contract suite twice, once on the simulated runtime's driver and once on Qt's.
 */
#include "tests/contract/contract_test.h"
#include "tests/contract/qt_driver.h"
#include "tests/contract/sim_driver.h"

namespace contract {

INSTANTIATE_TEST_SUITE_P(Sim, ContractTest, testing::Values(&makeSimDriver), backendName("sim"));
INSTANTIATE_TEST_SUITE_P(Qt, ContractTest, testing::Values(&makeQtDriver), backendName("qt"));

}  // namespace contract
