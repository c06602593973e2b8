#include "Support/ProductStateChecks.h"

TEST_F(CProductStateTest, TheDocumentStoresThe51ParametersOfTheMonoDSP)
{
    ExpectTheDocumentStoresEveryParameter(51, 24);
}

TEST_F(CProductStateTest, EveryMonoValueReadsBackIntoAnotherInstanceOrTakesItsDefaultOrRange)
{
    ExpectEveryValueReadsBack(3, 50);
}
