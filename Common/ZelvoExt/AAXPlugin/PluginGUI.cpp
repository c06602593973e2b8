/*
 * Moves the instance's GUI between a hidden private window and the host's view, and reports its
 * size to the host. The methods fetch the GUI pointer anew through FetchGUI instead of keeping it.
 * GetViewSize may open the GUI early, CreateViewContainer opens it in the host's view, and
 * DeleteViewContainer closes it. m_openInWindow tells the destructor whether closing falls to it.
 */
#include "ZelvoExt/AAXPlugin/PluginGUI.h"

#include "ZelvoExt/AAXPlugin/PluginParameters.h"

#include "Zelvo/Audio/Plugin/PluginGUI.h"

namespace ZelvoExt {
namespace AAXPlugin {

using Zelvo::Audio::Plugin::IPluginGUI;

AAX_IEffectGUI* CAAXPluginGUI::Create()
{
    return new CAAXPluginGUI();
}

CAAXPluginGUI::CAAXPluginGUI()
{
    m_window.SetVisible(false);
}

CAAXPluginGUI::~CAAXPluginGUI()
{
    IPluginGUI* gui = FetchGUI();
    if (gui == nullptr)
        return;
    // The listener calls back into this object, so it has to be off the event before the object
    // goes.
    RemoveSizeListener(*gui);
    if (m_openInWindow && gui->GetNativeHandle() != nullptr)
        gui->Close();
}

IPluginGUI* CAAXPluginGUI::FetchGUI() const
{
    AAX_IEffectParameters* parameters = GetEffectParameters();
    if (parameters == nullptr)
        return nullptr;
    IPluginGUI* gui = nullptr;
    uint32_t written = 0;
    // The size check accepts only an answer that filled the whole pointer.
    if (parameters->GetCustomData(kPluginGUIDataID, sizeof gui, &gui, &written) != AAX_SUCCESS || written != sizeof gui)
        return nullptr;
    return gui;
}

AAX_Result CAAXPluginGUI::GetViewSize(AAX_Point* size)
{
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Set before the GUI is looked up, so the early success return reports a defined size.
    size->vert = 0.0f;
    size->horz = 0.0f;
    IPluginGUI* gui = FetchGUI();
    if (gui == nullptr)
        return AAX_SUCCESS;
    // No native handle means the GUI is not open; a later call finds the handle and only reads the
    // size.
    if (gui->GetNativeHandle() == nullptr)
    {
        if (!m_window.HasNative())
            m_window.CreateWindow(nullptr);
        Zelvo::GUI::IWidget* content = m_window.GetContentWidget();
        gui->Open(content != nullptr ? content->GetNativeHandle() : nullptr);
        m_openInWindow = true;
    }
    const Zelvo::Core::C2DPoint guiSize = gui->GetSize();
    size->vert = static_cast<float>(guiSize.y);
    size->horz = static_cast<float>(guiSize.x);
    return AAX_SUCCESS;
}

void CAAXPluginGUI::CreateViewContainer()
{
    IPluginGUI* gui = FetchGUI();
    if (gui == nullptr || GetViewContainerType() != AAX_eViewContainer_Cocoa)
        return;
    // A repeated call must unregister the earlier listener first, since the reset below deletes
    // it. The new one is registered before Open, so size changes during opening are followed too.
    RemoveSizeListener(*gui);
    m_sizeListener.reset(new Zelvo::Core::TCommand<CAAXPluginGUI>(this, &CAAXPluginGUI::OnGUISizeChanged));
    gui->GetSizeChangedEvent().AddListener(m_sizeListener.get());
    gui->Open(GetViewContainerPtr());
    m_openInWindow = false;
    gui->SetVisible(true);
}

void CAAXPluginGUI::OnGUISizeChanged()
{
    IPluginGUI* gui = FetchGUI();
    AAX_IViewContainer* container = GetViewContainer();
    if (gui == nullptr || container == nullptr)
        return;
    const Zelvo::Core::C2DPoint guiSize = gui->GetSize();
    AAX_Point size;
    size.vert = static_cast<float>(guiSize.y);
    size.horz = static_cast<float>(guiSize.x);
    container->SetViewSize(size);
}

void CAAXPluginGUI::DeleteViewContainer()
{
    IPluginGUI* gui = FetchGUI();
    if (gui == nullptr)
        return;
    // Unregistered before Close, so a size change while closing no longer reaches the host's
    // container.
    RemoveSizeListener(*gui);
    gui->Close();
    m_openInWindow = false;
}

void CAAXPluginGUI::RemoveSizeListener(IPluginGUI& gui)
{
    if (m_sizeListener == nullptr)
        return;
    // The event was given a raw pointer, so removal comes before the reset that frees the
    // listener.
    gui.GetSizeChangedEvent().RemoveListener(m_sizeListener.get());
    m_sizeListener.reset();
}

} // namespace AAXPlugin
} // namespace ZelvoExt
