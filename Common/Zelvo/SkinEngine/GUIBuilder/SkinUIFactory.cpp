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
