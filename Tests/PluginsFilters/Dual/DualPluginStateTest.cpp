#include "Support/ProductStateChecks.h"

namespace DualPluginStateTests {

TEST_F(CProductStateTest, TheDocumentStoresThe92ParametersOfTheDualDSP)
{
    ExpectTheDocumentStoresEveryParameter(92, 48);
}

// "B1 Gain Ch1" above its range, "Analysis" below.
TEST_F(CProductStateTest, EveryDualValueReadsBackIntoAnotherInstanceOrTakesItsDefaultOrRange)
{
    ExpectEveryValueReadsBack(5, 91);
}

} // namespace DualPluginStateTests
