/*
 * Keeps raw pointers to what was built for a skin and takes it apart in nested stages: the
 * destructor calls Clear, Clear calls CutLoose, and CutLoose calls Unload. The lists of cells,
 * rows and widgets are emptied only by Clear, so the earlier stages can run again over the same
 * entries. Apart from that, two listeners attached to the added capture objects feed one counter,
 * which decides when the skin raises its own begin and end events.
 */
#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Layout/LayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"

#include <algorithm>

namespace Zelvo {
namespace SkinEngine {

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : model(timerProvider, threadInvoker, log),
      beginListener(this, &CGUISkinData::OnObjectBeginCapture),
      endListener(this, &CGUISkinData::OnObjectEndCapture)
{
}

CGUISkinData::~CGUISkinData()
{
    // Must run while the members still exist, because the capture objects hold pointers to the two
    // listeners until they are removed.
    Clear();
}

void CGUISkinData::AddFontFile(const char* path)
{
    fontFiles.push_back(Core::CCharString(path));
}

void CGUISkinData::AddWidget(GUI::IChildCreate* widget)
{
    widgets.push_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::CLightWidget* widget)
{
    lightWidgets.push_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell)
{
    layoutCells.push_back(cell);
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow* row)
{
    tableRows.push_back(row);
}

void CGUISkinData::AddUnlinkCommand(Core::ICommand* command)
{
    unlinkCommands.push_back(command);
}

void CGUISkinData::AddCaptureObject(Core::IConstCapture* object)
{
    // Not owned: nothing here deletes it, so it must stay alive until CutLoose or be taken out
    // with RemoveCaptureObject first.
    captureObjects.push_back(object);
    object->GetBeginCaptureEvent().AddListener(&beginListener);
    object->GetEndCaptureEvent().AddListener(&endListener);
}

void CGUISkinData::RemoveCaptureObject(Core::IConstCapture* object)
{
    const auto end = std::remove(captureObjects.begin(), captureObjects.end(), object);
    // An object that was never added leaves its listeners untouched.
    if (end == captureObjects.end())
        return;
    captureObjects.erase(end, captureObjects.end());
    StopListening(*object);
}

void CGUISkinData::EndGestures()
{
    // Ending a gesture may run anything that listens to it: the list is taken first.
    const std::vector<Core::IConstCapture*> objects(captureObjects);
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
    {
        // A nested skin is tried first and ends its own gestures by recursion. An object that is
        // neither a skin nor an ICapture offers no way to end its gesture and is passed over.
        if (auto* items = dynamic_cast<CGUISkinData*>(*object))
            items->EndGestures();
        else if (auto* capture = dynamic_cast<Core::ICapture*>(*object); capture != nullptr && capture->IsCaptured())
            capture->EndCapture();
    }
}

void CGUISkinData::StopListening(Core::IConstCapture& object)
{
    object.GetBeginCaptureEvent().RemoveListener(&beginListener);
    object.GetEndCaptureEvent().RemoveListener(&endListener);
}

void CGUISkinData::OnObjectBeginCapture()
{
    // With two overlapping gestures the count goes 0, 1, 2, 1, 0: only the first step and the last
    // one notify. The count changes before the event, so a listener that asks IsCaptured already
    // gets true.
    if (captureCount++ == 0)
        beginCapture.Notify();
}

void CGUISkinData::OnObjectEndCapture()
{
    // Without the first test a stray end would bring the count to -1, and the next begin would
    // then raise no event.
    if (captureCount > 0 && --captureCount == 0)
        endCapture.Notify();
}

void CGUISkinData::Unload()
{
    model.DisconnectAll();
    // Switched off in every cell before the first one is detached, so none is still set to lay
    // itself out while the tree comes apart.
    for (auto cell = layoutCells.rbegin(); cell != layoutCells.rend(); ++cell)
        (*cell)->SetAutoLayout(false);
    for (auto cell = layoutCells.rbegin(); cell != layoutCells.rend(); ++cell)
        (*cell)->Detach();
    for (auto widget = lightWidgets.rbegin(); widget != lightWidgets.rend(); ++widget)
        (*widget)->SetParent(nullptr, true);
    // A command may register further ones while it runs: take the list first.
    std::vector<Core::ICommand*> commands;
    commands.swap(unlinkCommands);
    // Run in the order of registration, unlike the reversed loops above.
    for (Core::ICommand* command : commands)
    {
        command->Execute();
        delete command;
    }
}

void CGUISkinData::CutLoose()
{
    // Removing a listener removes all its registrations, so an object listed twice is harmless.
    for (Core::IConstCapture* object : captureObjects)
        StopListening(*object);
    // Emptied so that a Clear after CutLoose does not touch these objects again.
    captureObjects.clear();
    captureCount = 0;
    // Comes after the listeners are gone, so captures that end during the teardown are not
    // reported, and before DestroyAll, so the unlink commands run while the model's objects still
    // exist.
    Unload();
    model.DestroyAll();
}

void CGUISkinData::Clear()
{
    CutLoose();
    for (auto cell = layoutCells.rbegin(); cell != layoutCells.rend(); ++cell)
        delete *cell;
    // Each list is emptied once its objects are gone, so the destructor's Clear deletes nothing
    // twice after an explicit one.
    layoutCells.clear();
    for (auto row = tableRows.rbegin(); row != tableRows.rend(); ++row)
        (*row)->Remove();
    tableRows.clear();
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget)
        delete *widget;
    widgets.clear();
    for (auto widget = lightWidgets.rbegin(); widget != lightWidgets.rend(); ++widget)
        delete *widget;
    lightWidgets.clear();
    // Released last, when no widget of the skin is left.
    for (const Core::CCharString& path : fontFiles)
        Graphics::UnloadFontFile(path.GetString());
    fontFiles.clear();
}

void CGUISkinData::UnregisterWidgets(ISkinWidgetOpenList& openList)
{
    // Has to come before Clear, which empties this list and deletes the widgets that the open list
    // would still name.
    for (GUI::IChildCreate* widget : widgets)
        openList.RemoveOpenWidget(widget);
}

} // namespace SkinEngine
} // namespace Zelvo
