// A stand-in plug-in bundle: the framework linked whole, as a deliverable
// links it, with its own product information record, and one exported C
// entry point. ZELVO_BUNDLE_PRODUCT names the product text the bundle picks
// at build time.

#include "Isolation/BundleProbe.h"

#include "Zelvo/DataModel/Objects/ProductInfo.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Runtime/ObjectFactory.h"

#include <memory>

namespace {

using Zelvo::DataModel::Objects::CProductInfo;
namespace ProductTexts = Zelvo::DataModel::Objects::ProductTexts;

const CProductInfo productInfo(ProductTexts::ZELVO_BUNDLE_PRODUCT(), ProductTexts::Version(), ProductTexts::Copyright(), ProductTexts::WebAddress());

class CLateClass
{
public:
    static const char* ClassID() { return "{15014710-0000-4000-8000-00000000C1A5}"; }
    virtual ~CLateClass() {}
};

const char* GetProductName()
{
    return productInfo.GetName();
}

const void* GetRegistry()
{
    return &Zelvo::Runtime::CObjectsFactory::Instance();
}

const char* CreateFunctionTypeID(const char* classID)
{
    using Zelvo::Math::IFunction;
    std::unique_ptr<IFunction> function(static_cast<IFunction*>(Zelvo::Runtime::CreateRegisteredObject(classID, IFunction::InterfaceID())));
    return function != nullptr ? function->GetTypeID() : nullptr;
}

int RegisterLateClass()
{
    return Zelvo::Runtime::RegisterClassFactories<CLateClass>() ? 1 : 0;
}

int CanCreateLateClass()
{
    std::unique_ptr<CLateClass> object(static_cast<CLateClass*>(Zelvo::Runtime::CObjectsFactory::Instance().CreateObject(CLateClass::ClassID())));
    return object != nullptr ? 1 : 0;
}

const SZelvoBundleProbe probe = {&GetProductName, &GetRegistry, &CreateFunctionTypeID, &RegisterLateClass, &CanCreateLateClass};

} // namespace

extern "C" __attribute__((visibility("default"))) const SZelvoBundleProbe* ZelvoBundleProbe(void)
{
    return &probe;
}
