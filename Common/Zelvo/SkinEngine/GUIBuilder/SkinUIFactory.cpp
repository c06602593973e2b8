#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"

#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include <cmath>

namespace Zelvo {
namespace SkinEngine {

namespace {

const char* const kRoot = "SKIN";
// The skin language this engine reads.
const char* const kEngineVersion = "1.8";

} // namespace

CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinWindow& window,
                               GUI::CResourcesManager* resources)
    : log(log), parser(&parser), window(&window), handler(log, parser, *window.GetSkinUI(), resources, nullptr)
{
    ResetState();
    RegisterSkinHandlers();
}

CSkinUIFactory::~CSkinUIFactory()
{
    ResetState();
}

void CSkinUIFactory::ResetState()
{
    handler.SetState(CSkinUIElementsHandler::CHandlerState());
    handler.Clear();
}

void CSkinUIFactory::RegisterSkinHandlers()
{
    parser->RegisterStartHandler(
        kRoot, new Core::TArgReturnCommand<CSkinUIFactory, bool, const Containers::IConstNamedAttributes&>(
                   this, &CSkinUIFactory::OnSkin));
    parser->RegisterEndHandler(kRoot, new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::OnSkinEnd));
    handler.RegisterWidgetHandlers();
}

bool CSkinUIFactory::PreParse(const char* path)
{
    return RunPassOne(path, nullptr, 0);
}

bool CSkinUIFactory::Parse(const char* path)
{
    return RunPasses(path, nullptr, 0);
}

bool CSkinUIFactory::ParseText(const char* path, const char* text, std::size_t length)
{
    preParsed = false;
    return RunPasses(path, text != nullptr ? text : "", length);
}

bool CSkinUIFactory::Read(const char* path, const char* text, std::size_t length)
{
    return text != nullptr ? parser->ParseText(path, text, length) : parser->Parse(path);
}

bool CSkinUIFactory::RunPassOne(const char* path, const char* text, std::size_t length)
{
    preParsed = true;
    parser->Reset();
    parser->SetRootElement(kRoot);
    Log(Core::IMessageLog::eInformation, "Pre-Parsing the model...");
    handler.RegisterModelPassHandlers();
    handler.GetModelBuilder().PushVariables();
    preParsed = Read(path, text, length);
    return preParsed;
}

bool CSkinUIFactory::RunPasses(const char* path, const char* text, std::size_t length)
{
    bool parsed = preParsed || RunPassOne(path, text, length);
    if (parsed)
    {
        Log(Core::IMessageLog::eInformation, "Parsing the skin...");
        parser->Reset();
        parser->SetRootElement(kRoot);
        RegisterSkinHandlers();
        handler.GetModelBuilder().PushVariables();
        parsed = Read(path, text, length);
    }
    if (!parsed)
        Log(Core::IMessageLog::eError, "Fatal error: skin parsing failed");
    preParsed = false;
    return parsed;
}

bool CSkinUIFactory::OnSkin(const Containers::IConstNamedAttributes& attributes)
{
    handler.OpenElement(kRoot);
    bool result = handler.GetModelBuilder().OnModel(attributes);
    handler.PushTextStyle(attributes);

    window->SetShowInfo(Containers::IsAttributeEqual(attributes, "show_info", "true"));
    window->SetShowWarnings(!Containers::IsAttributeEqual(attributes, "show_warnings", "false"));
    window->SetName(attributes.GetValue("name"));
    window->SetAuthor(attributes.GetValue("author"));
    window->SetComment(attributes.GetValue("comment"));
    window->SetEngineVersion(kEngineVersion);
    window->SetLanguageVersion(attributes.GetValue("language_version"));
    if (attributes.GetValue("refresh_priority") != nullptr)
        window->SetRefreshPriority(Containers::IsAttributeEqual(attributes, "refresh_priority", "normal") ? 1
                                   : Containers::IsAttributeEqual(attributes, "refresh_priority", "high") ? 2
                                                                                                         : 0);

    CSkinUIElementsHandler::CHandlerState state = handler.GetState();
    state.lightMode = !Containers::IsAttributeEqual(attributes, "light_mode", "false");
    handler.SetState(state);

    float opacity = 1.0f;
    const char* opacityText = attributes.GetValue("window.opacity");
    if (opacityText != nullptr && *opacityText != 0)
    {
        opacity = SkinNumbers::ReadOpacity(opacityText);
        // A reading that is not a number ends as 1.
        if (std::isnan(opacity))
            opacity = 1.0f;
        window->SetOpacity(opacity);
    }
    result = PublishWindowProperties(opacity) && result;
    return result;
}

bool CSkinUIFactory::PublishWindowProperties(float opacity)
{
    typedef DataModel::Objects::IConstParamInfo IInfo;
    typedef DataModel::Objects::CParamInfo CInfo;
    ISkinUIModelBuilder& builder = handler.GetModelBuilder();
    bool result = true;
    if (const int flags = builder.GetExposure().GetParamFlags("window.opacity"))
    {
        auto* wrapper = new DataModel::TCaptureValueWrapper<GUI::IObject, IInfo, CInfo, float, float,
                                                          Core::IEventProvider>(
            window, &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity, nullptr, nullptr, nullptr, nullptr, nullptr);
        CInfo& info = wrapper->GetEditableInfo();
        info.SetName("Window Opacity");
        info.SetMin(0.0f);
        info.SetMax(1.0f);
        info.SetDefault(opacity);
        info.SetType(DataModel::Objects::eParamTypeFloat);
        info.SetValueToText(new DataModel::Objects::CParamValueToText("%.2f", false, "{value}"), 1);
        result = builder.GetModel().RegisterParam("window.opacity", wrapper, flags, 1);
    }
    if (const int flags = builder.GetExposure().GetParamFlags("window.loaded"))
    {
        auto* wrapper = new DataModel::TConstCaptureValueWrapper<ISkinWindow, IInfo, CInfo, bool, Core::IEventProvider>(
            window, &ISkinWindow::IsLoaded, window->GetLoadedChangedEvent(), nullptr, nullptr);
        CInfo& info = wrapper->GetEditableInfo();
        info.SetName("Window Loaded");
        info.SetMin(0.0f);
        info.SetMax(1.0f);
        info.SetType(DataModel::Objects::eParamTypeBoolean);
        info.SetValueToText(new DataModel::Objects::CEnumToText("Not loaded;Loaded", 0), 1);
        result = builder.GetModel().RegisterParam("window.loaded", wrapper, flags, 1) && result;
    }
    return result;
}

bool CSkinUIFactory::OnSkinEnd()
{
    handler.CloseElement(kRoot);
    return handler.BuildWidgets();
}

void CSkinUIFactory::Log(int type, const char* text)
{
    if (log != nullptr)
        log->AddMessage(type, text, 0);
}

} // namespace SkinEngine
} // namespace Zelvo
