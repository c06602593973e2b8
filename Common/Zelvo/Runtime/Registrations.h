#pragma once

#include "Zelvo/Runtime/ObjectFactory.h"

// Load-time registration of creatable classes with the object factory.
//
// A unit that defines a creatable class C registers it beside the class, at
// namespace scope:
//     static const Zelvo::Runtime::TClassRegistration<CMyFunction, Math::IFunction> registration;
// which makes C creatable from the key "class identifier - class identifier"
// and from "class identifier - interface identifier". A class created only as
// itself names no interface.
//
// Static initialisers run on the loading thread before the module is used, so
// nothing here locks. Each (C, I) pair registers at most once per module,
// however many units carry it; a refused registration (an existing key) keeps
// the first factory and is otherwise silent.

namespace Zelvo {
namespace Runtime {

// The one registration of class C as the requested type I (C itself or one of
// its interfaces).
template <class C, class I>
class TFactoryRegistration
{
public:
	static void Run()
	{
		if (done)
			return;
		done = true;
		outcome = RegisterObjectFactory(C::ClassID(), TObjectFactory<C, I>::RequestedTypeID(), &TObjectFactory<C, I>::Instance());
	}

	// Whether the registry took this registration; kept for diagnosis only.
	static bool Succeeded() { return outcome; }

private:
	static inline bool done = false;
	static inline bool outcome = false;
};

// Registers C as itself, then as each interface given, in that order.
template <class C, class... TInterfaces>
class TClassRegistration
{
public:
	TClassRegistration()
	{
		TFactoryRegistration<C, C>::Run();
		(TFactoryRegistration<C, TInterfaces>::Run(), ...);
	}
};

} // namespace Runtime
} // namespace Zelvo
