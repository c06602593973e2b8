#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"

namespace Zelvo {
namespace SkinEngine {

namespace {
const char* const kRoot = "SKIN";
}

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
    preParsed = true;
    parser->Reset();
    parser->SetRootElement(kRoot);
    Log(Core::IMessageLog::eInformation, "Pre-Parsing the model...");
    handler.RegisterModelPassHandlers();
    handler.GetModelBuilder().PushVariables();
    preParsed = parser->Parse(path);
    return preParsed;
}

bool CSkinUIFactory::Parse(const char* path)
{
    bool parsed = preParsed || PreParse(path);
    if (parsed)
    {
        Log(Core::IMessageLog::eInformation, "Parsing the skin...");
        parser->Reset();
        parser->SetRootElement(kRoot);
        RegisterSkinHandlers();
        handler.GetModelBuilder().PushVariables();
        parsed = parser->Parse(path);
    }
    if (!parsed)
        Log(Core::IMessageLog::eError, "Fatal error: skin parsing failed");
    preParsed = false;
    return parsed;
}

bool CSkinUIFactory::OnSkin(const Containers::IConstNamedAttributes& attributes)
{
    handler.OpenElement(kRoot);
    return handler.GetModelBuilder().OnModel(attributes);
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
