#include "Zelvo/GUI/OSX/CocoaObjectBase.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/WidgetRoot.h"
#include "Zelvo/GUI/WindowRoot.h"

namespace Zelvo {
namespace GUI {

template <class Root>
void TCocoaObjectBase<Root>::CallDefaultProc(const INativeEvent& event)
{
    if (this->GetNativeHandle() != nullptr && m_superclass != nullptr)
        event.CallSuper(m_superclass);
}

template <class Root>
void* TCocoaObjectBase<Root>::GetNativeClass(void* superclass, const char* namePart)
{
    m_superclass = superclass;
    return GetOrCreateNativeSubclass(superclass, namePart, [this](void* base, const char* fullName) {
        return CreateNativeClass(base, fullName);
    });
}

template <class Root>
void TCocoaObjectBase<Root>::SetInvokerThread(void* thread)
{
    m_invoker.SetThread(thread);
}

template class TCocoaObjectBase<CWidgetRoot>;
template class TCocoaObjectBase<CWindowRoot>;

} // namespace GUI
} // namespace Zelvo
