#pragma once

// Reads a skin file into a skin window in two passes over the same file. Pass 1 (PreParse)
// registers only the model's pass-1 vocabulary and the widget elements' id noting, so that the
// skin model learns which ids the skin uses. Pass 2 (Parse) registers the root element "SKIN"
// and the whole vocabulary and builds; the close of "SKIN" links the model, connects the widgets
// by id and runs their deferred open steps. A Parse after a successful PreParse does not repeat
// pass 1; any other Parse runs it first.
//
// Messages go to the log given to the constructor as information ("Pre-Parsing the model...",
// "Parsing the skin...", the link messages, "Building widgets...") and, when a pass fails (a
// malformed file, a root that is not "SKIN", or any handler returning false; parsing goes on after
// a failed handler), the error "Fatal error: skin parsing failed".
//
// The skin window calls ResetState after every open attempt: the handler's stacks, open steps and
// queued connections are dropped, its state set back to the defaults.
//
// Main (GUI) thread only.

#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"

#include <cstddef>

namespace Zelvo {
namespace SkinEngine {

class CSkinUIFactory
{
public:
    // Nothing is owned; the window gives the handler its skin UI.
    CSkinUIFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinWindow& window, GUI::CResourcesManager* resources);
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;
    ~CSkinUIFactory();

    bool PreParse(const char* path);
    bool Parse(const char* path);
    // Both passes over text read as the content of path (which need not exist).
    bool ParseText(const char* path, const char* text, std::size_t length);
    void ResetState();

    CSkinUIElementsHandler& GetHandler() { return handler; }
    ISkinWindow& GetWindow() { return *window; }

private:
    // A null text reads the file.
    bool RunPassOne(const char* path, const char* text, std::size_t length);
    bool RunPasses(const char* path, const char* text, std::size_t length);
    bool Read(const char* path, const char* text, std::size_t length);
    void RegisterSkinHandlers();
    bool OnSkin(const Containers::IConstNamedAttributes& attributes);
    bool OnSkinEnd();

    // The skin's background and the size it asks for.
    struct CBackground
    {
        Graphics::I2DGraphics* graphics = nullptr; // new, for the caller
        Core::C2DPoint size;
        bool expandable = true;
        bool autoWidth = true;
        bool autoHeight = true;
    };
    CBackground CreateBackground(const Containers::IConstNamedAttributes& attributes);
    // The background and the window's cell, in system or light mode; the cell becomes the state's.
    bool PlaceWindow(const Containers::IConstNamedAttributes& attributes, bool lightMode);
    // "window.opacity" (writable, default opacity) and "window.loaded" (read-only), each when the
    // skin refers to it.
    bool PublishWindowProperties(float opacity);
    void Log(int type, const char* text);

    Core::IMessageLog* log;
    CSkinParser* parser;
    bool preParsed = false;
    ISkinWindow* window;
    CSkinUIElementsHandler handler;
};

} // namespace SkinEngine
} // namespace Zelvo
