#pragma once

// One loaded skin: its skin model and the registries of everything the element handlers built,
// so that the skin is taken apart in a fixed order. Unload cuts every object from the model
// (the model's objects disconnect, layout cells and light widgets leave their parents, the unlink
// commands bind widgets back to placeholders) and destroys nothing; Clear then destroys what the
// skin built. Both go from the last registered object to the first, so children registered after
// their parents go first.
//
// The skin's edit state: every capture object's begin and end are counted, and the skin reports a
// begin when the count leaves 0 and an end when it returns there, so controls in a gesture at
// once give one begin and one end. An end with the count at 0 (a control added in the middle of
// its gesture) is ignored. EndGestures ends, once, every gesture still open (a value dialog, a key
// or a button held), for a skin about to go: its parameters are still connected then, so whoever
// heard the begin (the host's automation) hears the end.
//
// Main (GUI) thread only; no locks.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIInterfaces.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include <vector>

namespace Zelvo {
namespace SkinEngine {

class ISkinWidgetOpenList;

class CGUISkinData : public ISkinUI
{
public:
    // The model is built with the three (log may be null).
    CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;
    ~CGUISkinData() override;

    Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }
    bool IsCaptured() const override { return captureCount > 0; }

    void AddFontFile(const char* path) override;
    void AddWidget(GUI::IChildCreate* widget) override;
    void AddLightWidget(GUI::CLightWidget* widget) override;
    void AddLayoutCell(Layout::ILayoutCell* cell) override;
    void AddTableRow(Layout::ITableLayoutRow* row) override;
    void AddUnlinkCommand(Core::ICommand* command) override;
    void AddCaptureObject(Core::IConstCapture* object) override;
    // Forgets every entry of the object; the count stays.
    void RemoveCaptureObject(Core::IConstCapture* object) override;
    // Each capture object in a gesture ends it, the last registered first (a collection item's
    // skin ends the gestures of its own objects).
    void EndGestures();
    int GetRefreshPriority() const override { return refreshPriority; }
    void SetRefreshPriority(int priority) override { refreshPriority = priority; }
    ISkinModel* GetModel() override { return &model; }
    CSkinModel& GetSkinModel() { return model; }
    const CSkinModel& GetSkinModel() const { return model; }
    // The light widgets the skin built, in the order it built them.
    const std::vector<GUI::CLightWidget*>& GetLightWidgets() const { return lightWidgets; }

    // Disconnects the model's objects, switches the layout cells' automatic layout off and takes
    // them and the light widgets out of their parents, then runs and destroys the unlink commands.
    // A second Unload finds no command to run. Disconnect is Unload.
    void Unload();
    void Disconnect() override { Unload(); }
    // Stops listening to the capture objects (the count drops to 0 without an end), Unload, then
    // destroys the model's objects, the layout cells, the table rows, the native widgets and the
    // light widgets, and releases the font files. The refresh priority stays.
    void Clear();
    // The first part of Clear: no capture object is heard any more, Unload, and the model's
    // objects are destroyed; what the skin built stays, bound to the model's placeholders and out
    // of its parents, for code that still runs in it. Clear destroys it later.
    void CutLoose();
    // Drops the deferred open steps the element handler queued for the native widgets, for a
    // collection item destroyed while its skin is still being built.
    void UnregisterWidgets(ISkinWidgetOpenList& openList);

private:
    void OnObjectBeginCapture();
    void OnObjectEndCapture();
    void StopListening(Core::IConstCapture& object);

    CSkinModel model;
    int refreshPriority = 0;
    std::vector<GUI::IChildCreate*> widgets;
    std::vector<GUI::CLightWidget*> lightWidgets;
    std::vector<Layout::ILayoutCell*> layoutCells;
    std::vector<Layout::ITableLayoutRow*> tableRows;
    std::vector<Core::CCharString> fontFiles;
    std::vector<Core::IConstCapture*> captureObjects;
    std::vector<Core::ICommand*> unlinkCommands;
    int captureCount = 0;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::TCommand<CGUISkinData> beginListener;
    Core::TCommand<CGUISkinData> endListener;
};

} // namespace SkinEngine
} // namespace Zelvo
