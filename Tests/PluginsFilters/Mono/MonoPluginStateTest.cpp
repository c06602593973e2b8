/*
 * Applies the shared product state checks to the Mono plug-in, whose mixer has 51 inputs and 24
 * outputs.
 */
#include "Support/ProductStateChecks.h"

namespace MonoPluginStateTests {

TEST_F(CProductStateTest, TheDocumentStoresThe51ParametersOfTheMonoDSP)
{
    ExpectTheDocumentStoresEveryParameter(51, 24);
}

TEST_F(CProductStateTest, EveryMonoValueReadsBackIntoAnotherInstanceOrTakesItsDefaultOrRange)
{
    ExpectEveryValueReadsBack(3, 50);
}

} // namespace MonoPluginStateTests
