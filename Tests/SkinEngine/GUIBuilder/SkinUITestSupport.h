#pragma once

// The skin GUI builder's test kit: a skin window without a view over a real skin data, targets
// that record what the deferred connections bind them to, and a driver with its parser and log.

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/LightWidgetHost.h"
#include "Zelvo/Graphics/GraphicsInterfaces.h"
#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"

#include "Zelvo/Layout/GroupLayoutCell.h"

#include "GUI/GUITestSupport.h"
#include "GUI/LightWidgetTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SkinUITest {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

// The window side of a skin: texts and flags stored, every call written to the log by name.
class CFakeSkinWindow : public GUITest::CTestWidget, public virtual ISkinWindow
{
public:
    explicit CFakeSkinWindow(Core::IMessageLog* log) : skinData(nullptr, nullptr, log) {}

    bool Create(GUI::IWidgetBase&) override { return false; }
    bool CreateInNativeView(GUI::IWidget&) override { return false; }
    bool CreateInWindow(GUI::IWindow&) override { return false; }

    void SetAuthor(const char* text) override { Record("author", text); }
    void SetComment(const char* text) override { Record("comment", text); }
    void SetName(const char* text) override { Record("name", text); }
    void SetLanguageVersion(const char* text) override { Record("language", text); }
    void SetEngineVersion(const char* text) override { Record("engine", text); }
    void SetShowInfo(bool show) override { Record("info", show ? "1" : "0"); }
    void SetShowWarnings(bool show) override { Record("warnings", show ? "1" : "0"); }
    ISkinUI* GetSkinUI() override { return &skinData; }
    void SetRefreshPriority(int priority) override { Record("priority", std::to_string(priority).c_str()); }
    bool IsLoaded() override { return false; }
    Core::IEventProvider* GetLoadedChangedEvent() override { return &loadedChanged; }
    void SetGraphics(Graphics::I2DGraphics* newGraphics) override
    {
        Record("graphics", "");
        graphics.reset(newGraphics);
    }

    std::vector<std::string> calls;
    std::unique_ptr<Graphics::I2DGraphics> graphics;
    CGUISkinData skinData;
    Core::CEventProvider loadedChanged;

private:
    void Record(const char* what, const char* text) { calls.push_back(std::string(what) + "=" + (text ? text : "")); }
};

// The native host of a light widget tree, without a view: it owns its root and records where it
// was created.
class CTestLightWidgetHost : public GUITest::CTestWidget, public virtual GUI::ICreatableWidget
{
public:
    CTestLightWidgetHost(GUI::ILightWidget* root, bool owned) : root(root, owned ? 1 : 0) {}

    bool Create(GUI::IWidgetBase& parent) override { return Record(&parent); }
    bool CreateInNativeView(GUI::IWidget& parent) override { return Record(&parent); }
    bool CreateInWindow(GUI::IWindow&) override { return false; }

    Core::TOwnership<GUI::ILightWidget> root;
    GUI::IWidgetBase* createdIn = nullptr;

private:
    bool Record(GUI::IWidgetBase* parent)
    {
        createdIn = parent;
        return true;
    }
};

// Makes test hosts for the skin's wrapped widgets while it lives, then puts back the maker it
// found (the platform layer's in programs that link one).
class CTestHostMaker
{
public:
    CTestHostMaker()
    {
        made = nullptr;
        previous = GUI::SetLightWidgetHostMaker(&Make);
    }
    ~CTestHostMaker() { GUI::SetLightWidgetHostMaker(previous); }
    CTestHostMaker(const CTestHostMaker&) = delete;
    CTestHostMaker& operator=(const CTestHostMaker&) = delete;

private:
    static GUI::ICreatableWidget* Make(GUI::ILightWidget* root, bool owned)
    {
        auto* host = new CTestLightWidgetHost(root, owned);
        made = host;
        return host;
    }

public:
    // The host made last (the skin owns it), or null.
    static inline CTestLightWidgetHost* made = nullptr;

private:
    GUI::TLightWidgetHostMaker previous;
};

// A command running a function.
class CFunctionCommand : public Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> body) : body(std::move(body)) {}
    void Execute() override { body(); }

private:
    std::function<void()> body;
};

// An element handler written by the test.
class CTestElement : public CSkinUIElementsHandler::IElementHandler
{
public:
    explicit CTestElement(std::function<bool(const Containers::IConstNamedAttributes&)> body) : body(std::move(body)) {}
    bool Execute(const Containers::IConstNamedAttributes& attributes) override { return body(attributes); }

private:
    std::function<bool(const Containers::IConstNamedAttributes&)> body;
};

// A widget part bound to an object of the model: remembers what it was connected to last.
template <class T>
class CRecordingTarget : public Core::TIConnect<T>
{
public:
    void Connect(T& object) override
    {
        connected = &object;
        ++connections;
    }

    T* connected = nullptr;
    int connections = 0;
};

// A driver over a fake window, its parser and its log, and a folder for the skin files.
class CDriverFixture
{
public:
    explicit CDriverFixture(GUI::CResourcesManager* resources = nullptr)
        : parser(&log), window(&log), factory(&log, parser, window, resources)
    {
    }

    std::string WriteSkin(const std::string& content, const std::string& name = "skin.xml")
    {
        return folder.Write(name, content);
    }
    CSkinUIElementsHandler& Handler() { return factory.GetHandler(); }
    CSkinModel& Model() { return window.skinData.GetSkinModel(); }
    std::vector<std::string> Messages() const { return SkinTest::Messages(log); }

    CTestHostMaker hosts;
    SkinTest::CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser;
    CFakeSkinWindow window;
    CSkinUIFactory factory;
};

// A driver whose skin goes into a light root of the given area, in a root column.
class CLightRootFixture : public CDriverFixture
{
public:
    explicit CLightRootFixture(const GUITest::C2DRectangle& area)
        : rootCell(0, 0, 0, 0, 0, Layout::eVerticalLayout), root(area)
    {
        CSkinUIElementsHandler::CHandlerState state;
        state.cell = &rootCell;
        state.parent.light = &root;
        Handler().SetState(state);
    }
    ~CLightRootFixture() { window.skinData.Clear(); }

    Layout::CGroupLayoutCell rootCell;
    LightWidgetTest::CBoxWidget root;
};

} // namespace SkinUITest
