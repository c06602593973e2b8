/*
 * Holds the place in the skin window where the next element is built, as stacks of cells, tables,
 * 3D objects, parents and text styles over a starting state. An element's opening records the
 * stack depths and its closing unwinds to them. Widgets queue open steps meanwhile, and
 * BuildWidgets links the model and then runs those steps. A collection gets a factory with a
 * snapshot of the current place, from which its items are later built by handlers of their own.
 */
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"

#include "Zelvo/SkinEngine/GUIBuilder/SkinUICollectionItemFactory.h"

#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/FontManager.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include <algorithm>
#include <cstring>

namespace Zelvo {
namespace SkinEngine {

namespace {

// Gives a new state a font, so that GetCurrentFont has one to return before any style is pushed.
std::shared_ptr<const Graphics::CSharedFont> MakeDefaultFont()
{
    auto font = std::make_shared<Graphics::CSharedFont>(Graphics::CFontManager::GetInstance(),
                                                        Graphics::GetDefaultFontDescription());
    font->SetWeight(400);
    font->SetUnderline(false);
    return font;
}

// An empty stack is left alone. Popping a cell or table only drops the pointer; popping a font
// drops one share of it.
template <class T>
void PopTop(std::deque<T>& stack)
{
    if (!stack.empty())
        stack.pop_back();
}

} // namespace

CSkinUIElementsHandler::CHandlerState::CHandlerState() : font(MakeDefaultFont()) {}

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser& parser, ISkinUI& skinUI,
                                               GUI::CResourcesManager* resources, ISkinUI* parentSkinUI)
    : messageLog(log),
      parser(&parser),
      resources(resources),
      skinUI(&skinUI),
      parentSkinUI(parentSkinUI),
      modelBuilder(CreateSkinUIModelBuilder(log, parser, *skinUI.GetModel())),
      openList(this)
{
    // Lets the content of a collection item find objects of the parent skin's model as well as its
    // own.
    if (parentSkinUI != nullptr)
        modelBuilder->SetSecondaryModel(parentSkinUI->GetModel());
    Clear();
    RegisterWidgetHandlers();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
    // Factories can outlive the handler; Clear cuts their pointers to it and to its list.
    Clear();
}

// Takes ownership of the command. The key is only compared, never followed.
void CSkinUIElementsHandler::AddOpenWidget(const void* key, Core::ICommand* command)
{
    openSteps.push_back(COpenStep{key, std::unique_ptr<Core::ICommand>(command)});
}

// Destroys the first step with this key without running it; an unknown key changes nothing.
void CSkinUIElementsHandler::RemoveOpenWidget(const void* key)
{
    for (auto step = openSteps.begin(); step != openSteps.end(); ++step)
        if (step->key == key)
        {
            openSteps.erase(step);
            return;
        }
}

// The cell and table are shared objects that other elements may have moved on since, so their
// insert positions are put back too. The stacks are not touched, and anything on them still takes
// precedence over the state.
void CSkinUIElementsHandler::SetState(const CHandlerState& newState)
{
    state = newState;
    if (state.cell != nullptr)
        state.cell->SetInsertAfter(state.cellPosition);
    if (state.table != nullptr)
        state.table->SelectRow(state.tableRow);
    lastClosed = state.lastClosed;
}

// Follows the starting cell and table to where they have got by now, ignoring the stacks.
// SnapshotState takes the stack tops instead.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::CaptureState() const
{
    CHandlerState captured = state;
    captured.lastClosed = lastClosed;
    if (captured.cell != nullptr)
        captured.cellPosition = captured.cell->GetInsertAfter();
    if (captured.table != nullptr)
        captured.tableRow = captured.table->GetCurrentRow();
    return captured;
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::SnapshotState() const
{
    CHandlerState snapshot = state;
    snapshot.cell = GetCurrentCell();
    snapshot.table = GetCurrentTable();
    snapshot.parent = GetCurrentParent();
    snapshot.object3D = GetCurrent3DObject();
    snapshot.font = GetCurrentFont();
    snapshot.textColor = GetCurrentTextColor();
    snapshot.lastClosed = lastClosed;
    snapshot.cellPosition = snapshot.cell != nullptr ? snapshot.cell->GetInsertAfter() : nullptr;
    snapshot.tableRow = snapshot.table != nullptr ? snapshot.table->GetCurrentRow() : nullptr;
    return snapshot;
}

bool CSkinUIElementsHandler::BeginCollectionItem(const Containers::IConstNamedAttributes& attributes)
{
    const bool result = modelBuilder->OnModel(attributes);
    // Set after the model attributes are read, so the parent's refresh priority replaces whatever
    // they chose.
    if (parentSkinUI != nullptr)
        skinUI->SetRefreshPriority(parentSkinUI->GetRefreshPriority());
    return result;
}

// Steps still waiting are destroyed without running. The starting state stays as it is.
void CSkinUIElementsHandler::Clear()
{
    DetachItemFactories();
    openSteps.clear();
    cells.clear();
    tables.clear();
    objects3D.clear();
    parents.clear();
    fonts.clear();
    colors.clear();
    openElements.clear();
    modelBuilder->Clear();
}

bool CSkinUIElementsHandler::BuildWidgets()
{
    // Linking comes first, so that widgets open with their objects connected. A failed link is
    // reported at the end but does not stop the opening.
    const bool linked = modelBuilder->OnModelEnd();
    if (state.cell != nullptr)
        state.cell->SetAutoLayout(layoutOnBuild);
    if (messageLog != nullptr)
        messageLog->AddMessage(Core::IMessageLog::eInformation, "Building widgets...", 0);
    // A step may queue further steps (a widget opening its children): they run in the same pass.
    while (!openSteps.empty())
    {
        // The step leaves the list before it runs; otherwise a RemoveOpenWidget call made during
        // Execute could destroy the running command.
        std::unique_ptr<Core::ICommand> command(openSteps.front().command.release());
        openSteps.pop_front();
        command->Execute();
    }
    DetachItemFactories();
    return linked;
}

void CSkinUIElementsHandler::DetachItemFactories()
{
    std::vector<CSkinUICollectionItemFactory*> factories;
    // Works on a swapped-out list, so itemFactories is already empty while the factories are being
    // changed.
    factories.swap(itemFactories);
    for (CSkinUICollectionItemFactory* factory : factories)
    {
        factory->SetParentHandler(nullptr);
        factory->SetCreator(nullptr);
    }
}

void CSkinUIElementsHandler::ForgetItemFactory(CSkinUICollectionItemFactory* factory)
{
    itemFactories.erase(std::remove(itemFactories.begin(), itemFactories.end(), factory), itemFactories.end());
}

bool CSkinUIElementsHandler::OnCollection(const Containers::IConstNamedAttributes& attributes)
{
    return modelBuilder->OnCollection(attributes);
}

bool CSkinUIElementsHandler::OnForeach(const Containers::IConstNamedAttributes& attributes)
{
    return modelBuilder->OnForeach(attributes);
}

bool CSkinUIElementsHandler::OnCollectionEnd(const char* name)
{
    IParsedTemplate* content = parser->StopRecordingContent(nullptr);
    bool result = true;
    if (content != nullptr)
    {
        ISkinUI& owner = parentSkinUI != nullptr ? *parentSkinUI : *skinUI;
        // The snapshot is taken before CloseElement unwinds the stacks, so it still holds the
        // place of the collection element.
        auto* factory = new CSkinUICollectionItemFactory(owner, content, resources, SnapshotState(), *parser,
                                                         itemNesting + 1);
        factory->SetParentHandler(openList);
        // Listed first: a factory the model has no collection for goes at once, and leaves the list.
        itemFactories.push_back(factory);
        factory->SetCreator(this);
        result = std::strcmp(name, "FOREACH") == 0 ? modelBuilder->SetForeachItemFactory(factory)
                                                   : modelBuilder->SetCollectionItemFactory(factory);
    }
    // CloseElement comes first so that the stacks are unwound even when setting the factory
    // failed.
    return CloseElement(name) && result;
}

void CSkinUIElementsHandler::OpenElement(const char* name)
{
    // One depth, that of the fonts, serves fonts and colours alike, because the two are pushed and
    // popped together.
    openElements.push_back(COpenElement{name, cells.size(), tables.size(), objects3D.size(), parents.size(),
                                        fonts.size()});
}

bool CSkinUIElementsHandler::CloseElement(const char* name)
{
    // Searches from the innermost element outwards. Closing a ROW that still has a TEXT open
    // inside it drops both; a name that is not open changes nothing and still returns true.
    std::size_t index = openElements.size();
    while (index > 0 && openElements[index - 1].name != name)
        --index;
    if (index == 0)
        return true;
    // A copy, because the resize below destroys the entry.
    const COpenElement opened = openElements[index - 1];
    openElements.resize(index - 1);
    // PopParent records each parent it removes, so after going from three parents to one,
    // lastClosed is the second.
    while (parents.size() > opened.parents)
        PopParent();
    while (fonts.size() > opened.styles)
        PopTop(fonts);
    while (colors.size() > opened.styles)
        PopTop(colors);
    while (cells.size() > opened.cells)
        PopTop(cells);
    while (tables.size() > opened.tables)
        PopTable();
    while (objects3D.size() > opened.objects3D)
        Pop3DObject();
    return true;
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentCell() const
{
    // An empty stack means no element has pushed a cell yet, so the starting state applies; the
    // getters below work the same way.
    return cells.empty() ? state.cell : cells.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
    return tables.empty() ? state.table : tables.back();
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DObject() const
{
    return objects3D.empty() ? state.object3D : objects3D.back();
}

CSkinUIElementsHandler::CParent CSkinUIElementsHandler::GetCurrentParent() const
{
    return parents.empty() ? state.parent : parents.back();
}

CSkinUIElementsHandler::CFontHandle CSkinUIElementsHandler::GetCurrentFont() const
{
    return fonts.empty() ? state.font : fonts.back();
}

std::uint32_t CSkinUIElementsHandler::GetCurrentTextColor() const
{
    return colors.empty() ? state.textColor : colors.back();
}

void CSkinUIElementsHandler::PushCell(Layout::IGroupLayoutCell* cell)
{
    cells.push_back(cell);
}

void CSkinUIElementsHandler::PushTable(Layout::CTableLayoutCell* table)
{
    tables.push_back(table);
}

void CSkinUIElementsHandler::Push3DObject(GUI::OpenGL::I3DObject* object)
{
    objects3D.push_back(object);
}

void CSkinUIElementsHandler::PushParent(const CParent& parent)
{
    parents.push_back(parent);
}

void CSkinUIElementsHandler::PushTextStyle(const CFontHandle& font, std::uint32_t color)
{
    fonts.push_back(font);
    colors.push_back(color);
}

void CSkinUIElementsHandler::PopParent()
{
    if (parents.empty())
    {
        // With nothing to pop, the last closed parent goes back to the one the starting state came
        // with.
        lastClosed = state.lastClosed;
        return;
    }
    lastClosed = parents.back();
    parents.pop_back();
}

void CSkinUIElementsHandler::PopStyleAndCell()
{
    PopTop(fonts);
    PopTop(colors);
    PopTop(cells);
}

void CSkinUIElementsHandler::PopTable()
{
    PopTop(tables);
}

void CSkinUIElementsHandler::Pop3DObject()
{
    PopTop(objects3D);
}

} // namespace SkinEngine
} // namespace Zelvo
