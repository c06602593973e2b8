// Feeds arbitrary skin text through both passes of the skin GUI builder, as a user-installed skin
// would arrive, then unloads and clears what it built. The text is read from memory as a file of a
// folder that does not exist, so inclusions find nothing to read. A few elements build unhosted
// light widgets that push parents, cells and styles, connect by id to objects of every kind and
// publish their properties; the model holds one object of each kind for the ids to find.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/GUI/LightWidgetHost.h"
#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/WidgetRoot.h"
#include "Zelvo/System/ThreadInvoker.h"
#include "Zelvo/System/TimerProvider.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Graphics/GraphicsInterfaces.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

class CNoTimers : public System::ITimerProvider
{
public:
    void AddTimer(int, Core::ICommand*) override {}
    void RemoveTimer(Core::ICommand*& command, bool destroy) override { System::DestroyRemovedTimer(command, destroy); }
};

class CNoInvoker : public System::IThreadInvoker
{
public:
    bool InvokeSync(Core::ICommand*, bool) override { return false; }
    bool InvokeAsync(Core::ICommand*, bool) override { return false; }
};

// A native widget that never makes its view: the platform-free part of a widget.
class CWidgetWithoutView : public GUI::CWidgetRoot, public virtual GUI::ICreatableWidget
{
public:
    void InvalidateRect(const Core::C2DRectangle&) override {}
    void ReservedHook(void*, void*) override {}
    bool CanBecomeKeyView() override { return false; }
    void SetAcceptsFocus(bool) override {}
    void ReservedHook2() override {}
    void SetOffscreenType(int) override {}
    void SetImmediateRedraw(bool) override {}
    System::ITimerProvider& GetTimerProvider() override { return timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    void CallDefaultProc(const GUI::INativeEvent&) override {}
    bool Create(GUI::IWidgetBase&) override { return false; }
    bool CreateInNativeView(GUI::IWidget&) override { return false; }
    bool CreateInWindow(GUI::IWindow&) override { return false; }

private:
    CNoTimers timers;
    CNoInvoker invoker;
};

// The host of a wrapped light widget, without a view: it owns the widget.
class CHostWithoutView : public CWidgetWithoutView
{
public:
    CHostWithoutView(GUI::ILightWidget* root, bool owned) : root(root, owned ? 1 : 0) {}

    static GUI::ICreatableWidget* Make(GUI::ILightWidget* root, bool owned) { return new CHostWithoutView(root, owned); }

private:
    Core::TOwnership<GUI::ILightWidget> root;
};

// A skin window that never makes its view: the skin data and its background, and the window's
// texts ignored.
class CWindowWithoutView : public CWidgetWithoutView, public virtual ISkinWindow
{
public:
    explicit CWindowWithoutView(Core::IMessageLog* log) : skinData(nullptr, nullptr, log) {}

    void SetAuthor(const char*) override {}
    void SetComment(const char*) override {}
    void SetName(const char*) override {}
    void SetLanguageVersion(const char*) override {}
    void SetEngineVersion(const char*) override {}
    void SetShowInfo(bool) override {}
    void SetShowWarnings(bool) override {}
    ISkinUI* GetSkinUI() override { return &skinData; }
    void SetRefreshPriority(int) override {}
    bool IsLoaded() override { return false; }
    Core::IEventProvider* GetLoadedChangedEvent() override { return &loadedChanged; }
    void SetGraphics(Graphics::I2DGraphics* graphics) override { background.reset(graphics); }

    std::unique_ptr<Graphics::I2DGraphics> background;
    CGUISkinData skinData;

private:
    Core::CEventProvider loadedChanged;
};

template <class T>
class CTarget : public Core::TIConnect<T>
{
public:
    void Connect(T&) override {}
};

struct CTargets
{
    CTarget<IConstParamObject> viewer;
    CTarget<IParamObject> control;
    CTarget<IStringObject> editor;
    CTarget<IConstStringObject> label;
    CTarget<IConstCurveObject> graph;
    CTarget<IConstSurfaceObject> map;
    CTarget<DataModel::Objects::IConstAction> button;
};

// The handler of the fuzzed elements: each builds a light widget in the current light parent.
class CWidgetElement : public CSkinUIElementsHandler::IElementHandler
{
public:
    CWidgetElement(CSkinUIElementsHandler& handler, CTargets& targets, DataModel::Controls::CParamViewerConfig& axis,
                   Layout::IGroupLayoutCell& cell)
        : handler(&handler), targets(&targets), axis(&axis), cell(&cell)
    {
    }

    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(
            new Graphics::CColorDrawer(Graphics::CColor(0, 0, 0), true), true);
        handler->GetSkinUI().AddLightWidget(widget);
        CSkinUIElementsHandler::CParent parent = handler->GetCurrentParent();
        if (parent.light != nullptr)
            widget->SetParent(parent.light, false);
        parent.light = widget;
        handler->PushParent(parent);
        if (Containers::IsAttributeEqual(attributes, "cell", "true"))
            handler->PushCell(cell);
        if (Containers::IsAttributeEqual(attributes, "style", "true"))
            handler->PushTextStyle(handler->GetCurrentFont(), 0xff);
        handler->ConnectParam(targets->viewer, attributes);
        handler->ConnectPrefixedParam(targets->control, attributes, "x_");
        handler->ConnectParamInfo(*axis, attributes, nullptr);
        handler->ConnectString(targets->editor, attributes, nullptr);
        handler->ConnectConstString(targets->label, attributes, nullptr);
        handler->ConnectPrefixedCurve(targets->graph, attributes, nullptr);
        handler->ConnectSurface(targets->map, attributes);
        handler->ConnectAction(targets->button, attributes);
        ISkinUIModelBuilder& builder = handler->GetModelBuilder();
        CWidgetPropertyPublisher publisher(builder.GetModel(), builder.GetExposure());
        bool result = publisher.PublishOpacity(*widget, attributes);
        result = publisher.PublishFocus(*widget, attributes) && result;
        result = publisher.PublishMouseOver(*widget, attributes) && result;
        result = publisher.PublishViewConfiguration(*axis, attributes, nullptr) && result;
        return result && !Containers::IsAttributeEqual(attributes, "fail", "true");
    }

private:
    CSkinUIElementsHandler* handler;
    CTargets* targets;
    DataModel::Controls::CParamViewerConfig* axis;
    Layout::IGroupLayoutCell* cell;
};

void FillModel(ISkinModel& model)
{
    model.RegisterParam("gain", new DataModel::Objects::CCaptureParam, eExposeObject | eExposeInfo, 1);
    model.RegisterCurve("curve", static_cast<ICurveObject*>(new DataModel::Objects::CCaptureCurve), eExposeObject, 1);
    model.RegisterString("text", static_cast<IStringObject*>(new DataModel::Objects::CCaptureString), eExposeObject,
                         1);
    model.RegisterSurface("surface", static_cast<IConstSurfaceObject*>(new DataModel::Objects::CCaptureSurface),
                          eExposeObject, 1);
    model.RegisterAction("go", new DataModel::Objects::CAction(nullptr, 0), 1);
}

} // namespace

// fontconfig keeps its configuration and caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    CTargets targets;
    Layout::CGroupLayoutCell cell(0, 0, 0, 0, 0, Layout::eVerticalLayout);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CWindowWithoutView window(&log);
    DataModel::Objects::CParamInfo info;
    {
        DataModel::Controls::CParamViewerConfig axis(info);
        {
            CSkinUIFactory factory(&log, parser, window, nullptr);
            CSkinUIElementsHandler& handler = factory.GetHandler();
            GUI::SetLightWidgetHostMaker(&CHostWithoutView::Make);
            for (const char* name : {"IMAGE", "TEXT", "VIEW_3D", "TOOLTIP"})
                handler.SetPendingElementHandler(name, new CWidgetElement(handler, targets, axis, cell));
            FillModel(*window.skinData.GetModel());
            factory.ParseText("/zelvo-fuzz-nowhere/skin.xml", reinterpret_cast<const char*>(data), size);
            factory.ResetState();
        }
        // The skin goes before the objects its widgets were bound to.
        window.skinData.Unload();
        window.skinData.Clear();
    }
    return 0;
}
