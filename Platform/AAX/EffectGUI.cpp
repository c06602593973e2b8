/*
 * Holds the parameter object and the current view container for an editor, and runs the derived
 * class's view hooks when the container changes. Neither pointer is deleted here.
 */
#include "AAX/EffectGUI.h"

#include "AAX/LiveObjects.h"

AAX_CEffectGUI::AAX_CEffectGUI()
{
    AAX_CLiveObjects::Add();
}

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    AAX_CLiveObjects::Remove();
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* parameters)
{
    if (parameters == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (effectParameters != nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    effectParameters = parameters;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
    if (viewContainer != nullptr)
    {
        // Runs while the old container is still stored, so an override can reach it through
        // GetViewContainer.
        DeleteViewContainer();
        viewContainer = nullptr;
    }
    if (container == nullptr)
        return AAX_SUCCESS;
    // Stored before the hooks run, because they take the native view from GetViewContainerPtr.
    viewContainer = container;
    CreateViewContainer();
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* size)
{
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    size->vert = 0.0f;
    size->horz = 0.0f;
    return AAX_SUCCESS;
}

int32_t AAX_CEffectGUI::GetViewContainerType() const
{
    return viewContainer != nullptr ? viewContainer->GetType() : static_cast<int32_t>(AAX_eViewContainer_None);
}

void* AAX_CEffectGUI::GetViewContainerPtr() const
{
    return viewContainer != nullptr ? viewContainer->GetPtr() : nullptr;
}
