#include "Support/ProductStateChecks.h"

namespace StereoPluginStateTests {

TEST_F(CProductStateTest, TheDocumentStoresThe66ParametersOfTheStereoDSP)
{
    ExpectTheDocumentStoresEveryParameter(66, 48);
}

// "B1 Spread" above its range, the master's narrowed "Spread" below.
TEST_F(CProductStateTest, EveryStereoValueReadsBackIntoAnotherInstanceOrTakesItsDefaultOrRange)
{
    ExpectEveryValueReadsBack(5, 63);
}

} // namespace StereoPluginStateTests
