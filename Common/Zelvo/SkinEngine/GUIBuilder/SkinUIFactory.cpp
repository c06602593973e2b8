/*
 * Drives a skin file through the parser and turns its SKIN element into the base on which the
 * other elements are placed. The public parse calls end in RunPassOne or RunPasses, which reset
 * the parser, register the handlers of their pass and call Read. In the second pass the parser
 * calls OnSkin at the opening tag, where the window gets its descriptive fields, background,
 * top-level cell and published properties, and OnSkinEnd at the closing one. The handler member
 * carries the state between these calls, and preParsed tells RunPasses whether the first pass can
 * be skipped.
 */
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIFactory.h"

#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/ResourcesManager.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/GraphicResources.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageGraphics.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

const char* const kRoot = "SKIN";
// The skin language this engine reads.
const char* const kEngineVersion = "1.8";

// A file path attribute resolved inside the skin's folders, or null.
std::unique_ptr<char[]> GetPath(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                                const char* name)
{
    // The parser takes an attribute name as a list of parts, here a list of one that points at the
    // parameter itself. The array it returns belongs to the caller, so the unique_ptr takes it
    // over.
    const CNameParts parts(1, &name);
    return std::unique_ptr<char[]>(parser.GetFilePathAttribute(attributes, parts));
}

// "width" or "height" of SKIN, when given: whole pixels from 1 to the largest side an editor may
// take. An editor of no size would be invisible, and one larger than any screen cannot be drawn.
bool CheckEditorSide(const Containers::IConstNamedAttributes& attributes, const char* name, Core::IMessageLog* log)
{
    // A missing attribute is valid: CreateBackground then settles that side without it.
    const char* text = attributes.GetValue(name);
    if (text == nullptr)
        return true;
    // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long pixels = std::strtol(text, &end, 10);
    // strtol skips leading blanks itself but stops right after the digits, so trailing blanks are
    // passed here. "800 " is accepted, while "800px" and "800.5" leave a character behind and are
    // refused. When no digit was read, end stays equal to text and the loop does not run.
    while (end != text && (*end == ' ' || *end == '\t'))
        ++end;
    std::string problem;
    // An overflow is reported here and not as too large, because strtol then returns the limit of
    // long, which is not the number the skin contains.
    if (end == text || *end != 0 || errno == ERANGE || pixels < 1)
        problem = std::string("\"") + text + "\" is not a size in pixels (a whole number from 1 to "
            + std::to_string(SkinNumbers::kMaxEditorSide) + ")";
    else if (pixels > SkinNumbers::kMaxEditorSide)
        problem = std::to_string(pixels) + " pixels is larger than any screen (an editor may take "
            + std::to_string(SkinNumbers::kMaxEditorSide) + ")";
    else
        return true;
    if (log != nullptr)
        log->AddMessage(Core::IMessageLog::eError, (std::string("SKIN ") + name + ": " + problem).c_str(), 0);
    return false;
}

} // namespace

// Tries the image first and falls back to a plain colour when there is no resource manager, no
// image path or no loaded image, so graphics is set on every return. The size is settled last, as
// "width" and "height" override the image's own.
CSkinUIFactory::CBackground CSkinUIFactory::CreateBackground(const Containers::IConstNamedAttributes& attributes)
{
    CBackground background;
    const bool repeat = Containers::IsAttributeEqual(attributes, "repeat", "true");
    GUI::CResourcesManager* resources = handler.GetResources();
    std::unique_ptr<char[]> path = GetPath(*parser, attributes, "background_image");
    if (resources != nullptr && path != nullptr)
    {
        Graphics::CGraphicResourcesManager& manager = resources->GetGraphicResources();
        std::unique_ptr<char[]> maskPath = GetPath(*parser, attributes, "background_image_mask");
        std::unique_ptr<char[]> mousePath = GetPath(*parser, attributes, "background_image_mouse_mask");
        bool transparent = false;
        std::unique_ptr<Graphics::ISharedImage> image(
            maskPath != nullptr ? manager.GetCombinedImage(path.get(), maskPath.get(), &transparent, log)
                                : manager.LoadImage(path.get(), &transparent, log));
        transparent = transparent || maskPath != nullptr;
        if (image != nullptr)
        {
            // The transparent pixels of an image without a mouse mask of its own let clicks through.
            std::unique_ptr<Graphics::ISharedBitmap> mouseMask(
                mousePath != nullptr ? manager.GetMask(mousePath.get())
                : transparent        ? manager.GetAlphaMask(path.get())
                                     : nullptr);
            auto* graphics = new Graphics::CImageGraphics();
            graphics->SetImage(image.get(), mouseMask.get());
            if (repeat)
                graphics->SetDrawMode(Graphics::CImageGraphics::eTiled);
            // Tested after repeat, so stretching wins the draw mode when both are "true". repeat
            // still decides the rest: such an image brings no size of its own and stays
            // expandable.
            if (Containers::IsAttributeEqual(attributes, "stretch", "true"))
                graphics->SetDrawMode(Graphics::CImageGraphics::eStretched);
            if (!repeat)
                background.size = graphics->GetImageSize();
            background.graphics = graphics;
            background.expandable = repeat;
        }
    }
    if (background.graphics == nullptr)
    {
        auto* drawer = new Graphics::CColorDrawer(Graphics::CColor(), true);
        drawer->SetColor(Graphics::CColor(
            Containers::GetColorAttribute(attributes, "background_color", Containers::CRGBColor{0, 0, 0})));
        background.graphics = drawer;
    }

    const int width = SkinNumbers::ReadSize(attributes, "width", -1);
    const int height = SkinNumbers::ReadSize(attributes, "height", -1);
    if (width != -1 || height != -1)
    {
        // Once one side is given, the other comes from the window's present size. With a window of
        // 640 by 480 and only width="800", the size becomes 800 by 480.
        const Core::C2DPoint current = window->GetSize();
        background.size = Core::C2DPoint(width != -1 ? width : current.x, height != -1 ? height : current.y);
    }
    // A side is left to the layout only if the background can grow and the skin gives no number
    // for it. A tiled image with only width="800" gets autoWidth false and autoHeight true; an
    // image that is not tiled gets false for both.
    background.autoWidth = background.expandable && width == -1;
    background.autoHeight = background.expandable && height == -1;
    return background;
}

bool CSkinUIFactory::PlaceWindow(const Containers::IConstNamedAttributes& attributes, bool lightMode)
{
    const CBackground background = CreateBackground(attributes);
    CSkinUIElementsHandler::CParent windowParent;
    windowParent.native = window;
    bool result = true;
    GUI::CWidgetLayoutCell* cell;
    // system_widget="true" takes the native branch even in light mode. lightMode itself stays as
    // it is, so the state set below still records light mode for the elements that follow.
    if (!lightMode || Containers::IsAttributeEqual(attributes, "system_widget", "true"))
    {
        // System mode: the window itself draws the background and carries the skin's widget
        // attributes and layout.
        window->SetGraphics(background.graphics);
        result = handler.ApplyNativeWidgetAttributes(*window, attributes);
        cell = handler.CreateWidgetCell(*window, attributes, background.size, background.autoWidth,
                                        background.autoHeight, true);
        handler.PushParent(windowParent);
    }
    else
    {
        // Light mode: the background is a light widget whose host fills the window, and every
        // element of the skin becomes a light widget under it.
        const Containers::CNamedAttributes none;
        // The window's own cell gets no attributes and no size, because the skin's attributes go
        // to the background widget below and would otherwise be applied twice.
        cell = handler.CreateWidgetCell(*window, none, Core::C2DPoint(), true, true, false);
        handler.PushParent(windowParent);
        auto* backgroundWidget = new GUI::LightWidgets::CGraphicsLightWidget(background.graphics, true);
        result = handler.AddWidget(backgroundWidget, attributes, false, background.size, background.autoWidth,
                                   background.autoHeight, true);
    }
    if (cell == nullptr)
        return false;
    // The cell went to the skin as a top-level cell when it was opened (there is no group above
    // it). It is laid out once the skin is built.
    cell->SetAutoLayout(false);
    // Read back after both branches and changed in two fields, so the rest of the state stays as
    // the calls above left it.
    CSkinUIElementsHandler::CHandlerState state = handler.GetState();
    state.cell = cell;
    state.lightMode = lightMode;
    handler.SetState(state);
    return result;
}

// In the initialiser list the parameters hide the members of the same name, so handler is built
// from the arguments. The window's skin UI is dereferenced here and must not be null.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinWindow& window,
                               GUI::CResourcesManager* resources)
    : log(log), parser(&parser), window(&window), handler(log, parser, *window.GetSkinUI(), resources, nullptr)
{
    ResetState();
    RegisterSkinHandlers();
}

// handler is still alive in this body, so its stacks and queues are emptied before the members are
// destroyed.
CSkinUIFactory::~CSkinUIFactory()
{
    ResetState();
}

void CSkinUIFactory::ResetState()
{
    handler.SetState(CSkinUIElementsHandler::CHandlerState());
    handler.Clear();
}

// The commands hold this factory's address, so the parser must not run them once the factory is
// gone.
void CSkinUIFactory::RegisterSkinHandlers()
{
    parser->RegisterStartHandler(
        kRoot, new Core::TArgReturnCommand<CSkinUIFactory, bool, const Containers::IConstNamedAttributes&>(
                   this, &CSkinUIFactory::OnSkin));
    parser->RegisterEndHandler(kRoot, new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::OnSkinEnd));
    handler.RegisterWidgetHandlers();
}

// A success is remembered for the next Parse, which must then name the same file: it skips its own
// first pass and builds on the ids learnt here.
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
    // An earlier PreParse may have read other content, so it is forgotten and both passes run over
    // this text.
    preParsed = false;
    // Null becomes an empty text because Read takes null as the request to open the file.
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
    // The second pass handles every element; this one only those of the model.
    parser->SetReportUnknownElements(false);
    Log(Core::IMessageLog::eInformation, "Pre-Parsing the model...");
    handler.RegisterModelPassHandlers();
    handler.GetModelBuilder().PushVariables();
    preParsed = Read(path, text, length);
    // Restored whether or not the read succeeded, so the second pass reports unknown elements
    // again.
    parser->SetReportUnknownElements(true);
    return preParsed;
}

bool CSkinUIFactory::RunPasses(const char* path, const char* text, std::size_t length)
{
    // A failed first pass skips the second one and goes straight to the error message.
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
    // A first pass counts for one build only, so the flag is dropped on success and on failure.
    preParsed = false;
    return parsed;
}

bool CSkinUIFactory::OnSkin(const Containers::IConstNamedAttributes& attributes)
{
    // Everything of the skin is placed relative to its root: nothing of an earlier parse counts.
    handler.SetState(CSkinUIElementsHandler::CHandlerState());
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
    // Without the attribute the window keeps its priority. With it, "normal" gives 1, "high" gives
    // 2 and any other value gives 0.
    if (attributes.GetValue("refresh_priority") != nullptr)
        window->SetRefreshPriority(Containers::IsAttributeEqual(attributes, "refresh_priority", "normal") ? 1
                                   : Containers::IsAttributeEqual(attributes, "refresh_priority", "high") ? 2
                                                                                                         : 0);

    // The call stands to the left of && here and in the steps below, so an earlier failure is kept
    // but does not stop the later steps from running and logging their own problems.
    result = CheckEditorSide(attributes, "width", log) && result;
    result = CheckEditorSide(attributes, "height", log) && result;
    // Light mode is the default: it takes light_mode="false" to get system mode.
    result = PlaceWindow(attributes, !Containers::IsAttributeEqual(attributes, "light_mode", "false")) && result;

    float opacity = 1.0f;
    const char* opacityText = attributes.GetValue("window.opacity");
    // An absent or empty attribute leaves the window's opacity untouched, and 1 is then published
    // as the default.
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
    // Flags of 0 mean that the skin does not refer to the property, and no wrapper is created for
    // it.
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
        // The wrapper has a getter and no setter, which makes the property read-only. The window's
        // event is what announces a change of the value.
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
    // Balances the OpenElement in OnSkin and has to come before the build, which starts once the
    // whole skin has been read.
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
