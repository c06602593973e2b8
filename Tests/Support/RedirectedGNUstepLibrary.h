#pragma once

// For test programs that reach the user's Library folder through GNUstep. Every *CocoaTest program
// runs with GNUstep's user folders below a private root (Support/CocoaTestEnvironment.h), whose
// Library folder does not exist when the program starts.

#include "Support/CocoaTestEnvironment.h"

namespace GNUstepTest {

using CocoaTest::Library;
using CocoaTest::Root;

} // namespace GNUstepTest
