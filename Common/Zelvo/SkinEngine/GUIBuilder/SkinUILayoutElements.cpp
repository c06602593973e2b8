// Layout elements of the skin (groups, tables and their rows), how a cell joins its group, the
// layout attributes every cell reads with the properties it publishes, and the cells of widgets.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/GUI/LightWidgetLayoutCell.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

using DataModel::Objects::eParamTypeBoolean;
using DataModel::Objects::eParamTypeFloat;
using DataModel::Objects::eParamTypeInteger;
using Layout::ELayoutType;
using SkinNumbers::ReadOffset;
using SkinNumbers::ReadSize;

// The property type PublishWritable creates for a value of type T that is read and written through
// member functions of Owner.
template <class Owner, class T>
using TWritable = DataModel::TCaptureValueWrapper<Owner, DataModel::Objects::IConstParamInfo,
                                                  DataModel::Objects::CParamInfo, T, T, Core::IEventProvider>;

// The fallback handed to ReadSize for width and height, which lets SetRequestedSize tell a missing
// size from a size of 0.
const int kNotGiven = -1;
// Flex, margins and spacing are shown as whole numbers.
const char* const kWholeNumbers = "%.0f";

// Returns 0 for the start word, 2 for the end word and otherwise for anything else, a missing
// attribute included. The numbers match the positions in the published lists such as
// "left;center;right", where 1 is the centre.
int ReadAlign(const Containers::IConstNamedAttributes& attributes, const char* name, const char* start,
              const char* end, int otherwise)
{
    if (Containers::IsAttributeEqual(attributes, name, start))
        return 0;
    return Containers::IsAttributeEqual(attributes, name, end) ? 2 : otherwise;
}

// Any value other than "row" and "layer_stack", or no value, gives a vertical layout.
ELayoutType ReadCellLayoutType(const Containers::IConstNamedAttributes& attributes)
{
    if (Containers::IsAttributeEqual(attributes, "layout_type", "row"))
        return Layout::eHorizontalLayout;
    if (Containers::IsAttributeEqual(attributes, "layout_type", "layer_stack"))
        return Layout::eFreeLayout;
    return Layout::eVerticalLayout;
}

// An offset in pixels (a margin, a spacing) between the bounds the two attributes give, -100 to 100
// without them, shown as a whole number.
CPropertyPublisher::CDescription OffsetDescription(const Containers::IConstNamedAttributes& attributes,
                                                   const char* minName, const char* maxName, int current,
                                                   const char* displayName)
{
    // Each bound falls back on its own: a min_spacing of 0 without a max_spacing gives a range of
    // 0 to 100. The current value is passed as it is, even when it lies outside the bounds.
    const float min = float(ReadOffset(attributes, minName, -100));
    const float max = float(ReadOffset(attributes, maxName, 100));
    return {eParamTypeInteger, min, max, float(current), nullptr, nullptr, displayName, kWholeNumbers};
}

// Publishes <id>.<suffix> over owner's getter and setter when the skin refers to it.
template <class Owner, class T>
bool PublishWritable(CPropertyPublisher& publisher, const char* id, const char* suffix,
                     const CPropertyPublisher::CDescription& description, Owner& owner, T (Owner::*get)() const,
                     void (Owner::*set)(T))
{
    // The id "knob" with the suffix "flex" gives the name "knob.flex". The property is handed the
    // address of owner, so owner has to outlive it.
    const std::string name = std::string(id) + "." + suffix;
    return publisher.Publish<TWritable<Owner, T> >(name.c_str(), description, 0, &owner, get, set, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
}

// The group's size on the axes the element gives, following the content on the others.
void SetRequestedSize(Layout::CBaseGroupLayoutCell& cell, int width, int height)
{
    // A width of -1 with a height of 40 makes the width automatic and the height fixed, then
    // passes the size (-1, 40). The two calls belong together, since the -1 means something only
    // on an axis marked automatic.
    cell.SetAutoSize(width == kNotGiven, height == kNotGiven);
    cell.SetCellSize(Core::C2DPoint(width, height));
}

} // namespace

bool CSkinUIElementsHandler::OnRow(const Containers::IConstNamedAttributes& attributes)
{
    return OpenLayoutGroup(attributes, Layout::eHorizontalLayout);
}

bool CSkinUIElementsHandler::OnColumn(const Containers::IConstNamedAttributes& attributes)
{
    return OpenLayoutGroup(attributes, Layout::eVerticalLayout);
}

bool CSkinUIElementsHandler::OnLayerStack(const Containers::IConstNamedAttributes& attributes)
{
    return OpenLayoutGroup(attributes, Layout::eFreeLayout);
}

// Unlike the row, column and layer stack elements, this one takes its direction from the
// layout_type attribute.
bool CSkinUIElementsHandler::OnCell(const Containers::IConstNamedAttributes& attributes)
{
    return OpenLayoutGroup(attributes, ReadCellLayoutType(attributes));
}

// Builds the group, applies its attributes and size, then lets OpenLayoutCell place it and make it
// the current cell, so that the elements that follow join it.
bool CSkinUIElementsHandler::OpenLayoutGroup(const Containers::IConstNamedAttributes& attributes, int type)
{
    PushTextStyle(attributes);
    const int width = ReadSize(attributes, "width", kNotGiven);
    const int height = ReadSize(attributes, "height", kNotGiven);
    // The common margin is only the fallback for the two axes: a margin of 4 with an h_margin of
    // 10 gives 10 horizontally and 4 vertically.
    const int margin = ReadOffset(attributes, "margin", 0);
    // The raw pointer has no owner until OpenLayoutCell hands the group to its parent or to the
    // skin, so no return may be added in between. The constructor gets 0 for a missing size, not
    // the -1 marker.
    auto* group = new Layout::CGroupLayoutCell(
        width == kNotGiven ? 0 : width, height == kNotGiven ? 0 : height, ReadOffset(attributes, "h_margin", margin),
        ReadOffset(attributes, "v_margin", margin), ReadOffset(attributes, "spacing", 0),
        static_cast<ELayoutType>(type));
    const bool attributesRead = ReadGroupCellAttributes(*group, attributes);
    SetRequestedSize(*group, width, height);
    // OpenLayoutCell stands on the left so that it runs even when reading the attributes failed.
    // The other way round, the group would be neither placed nor pushed.
    return OpenLayoutCell(*group, attributes) && attributesRead;
}

bool CSkinUIElementsHandler::OnTable(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    const int width = ReadSize(attributes, "width", kNotGiven);
    const int height = ReadSize(attributes, "height", kNotGiven);
    const int margin = ReadOffset(attributes, "margin", 0);
    // Works like the margin: a spacing of 6 with a v_spacing of 2 gives 6 between columns and 2
    // between rows.
    const int spacing = ReadOffset(attributes, "spacing", 0);
    // Starts at size 0 by 0; SetRequestedSize below sets the real size or makes the axes
    // automatic.
    auto* table = new Layout::CTableLayoutCell(0, 0, ReadOffset(attributes, "h_margin", margin),
                                               ReadOffset(attributes, "v_margin", margin),
                                               ReadOffset(attributes, "h_spacing", spacing),
                                               ReadOffset(attributes, "v_spacing", spacing));
    // Makes this the table that OnTableRow finds through GetCurrentTable.
    PushTable(table);
    ReadCellAttributes(*table, attributes);
    SetRequestedSize(*table, width, height);
    return OpenLayoutCell(*table, attributes);
}

bool CSkinUIElementsHandler::OnTableRow(const Containers::IConstNamedAttributes& attributes)
{
    // Pushed before the table is checked, so the style is on the stack even when the row is
    // rejected below.
    PushTextStyle(attributes);
    Layout::CTableLayoutCell* table = GetCurrentTable();
    if (table == nullptr)
    {
        if (messageLog != nullptr)
            messageLog->AddMessage(Core::IMessageLog::eError, "Cannot TABLE_ROW element outside a TABLE element.", 0);
        return false;
    }
    Layout::CTableLayoutCell::CRowOptions options;
    // A percentage is tried first. The -1.0f comes back unchanged when the height is not one,
    // which is why the exact comparison works; the height is then read as a fixed size, with -1
    // again standing for none.
    options.relativeHeight = SkinNumbers::ReadPercentFraction(attributes, "height", -1.0f);
    if (options.relativeHeight == -1.0f)
        options.fixedHeight = ReadSize(attributes, "height", -1);
    table->AddRow(options);
    // Only rows added to the table held in state.table are registered with the skin. The skin does
    // not take ownership of rows.
    if (table == state.table && table->GetCurrentRow() != nullptr)
        skinUI->AddTableRow(table->GetCurrentRow());
    return true;
}

// Joins a cell to the current group, reads the options the group returns for it, and makes it the
// current cell. Callers must not delete the cell afterwards, whatever the result.
bool CSkinUIElementsHandler::OpenLayoutCell(Layout::IGroupLayoutCell& cell,
                                            const Containers::IConstNamedAttributes& attributes)
{
    Layout::IGroupLayoutCell* group = GetCurrentCell();
    // Null when there is no current group or when the group refused the cell; both cases are
    // handled below.
    Layout::ILayoutOptions* options =
        group != nullptr ? group->AddCell(&cell, Layout::CLayoutOptions(), 1) : nullptr;
    // The result speaks only of the options. A refused cell has none, and ReadLayoutOptions then
    // returns true, so a refusal is not reported as a failure.
    const bool result = ReadLayoutOptions(options, attributes);
    // The skin keeps its top-level cells, and also those nothing else holds: cells built without
    // a root group, and cells a group refused (a table without a row).
    if (options == nullptr || group == state.cell)
        skinUI->AddLayoutCell(&cell);
    // Must come after AddCell: until here GetCurrentCell still has to return the parent, otherwise
    // the cell would be added to itself.
    PushCell(&cell);
    return result;
}

// Applies the attributes that describe the cell's place within its parent, then publishes
// alignment and flex under the element's id.
bool CSkinUIElementsHandler::ReadLayoutOptions(Layout::ILayoutOptions* options,
                                               const Containers::IConstNamedAttributes& attributes)
{
    if (options == nullptr)
        return true;
    // The current alignment is the fallback, so an attribute that is missing or not recognised
    // leaves the default of the group in force.
    options->SetHAlign(ReadAlign(attributes, "h_align", "left", "right", options->GetHAlign()));
    options->SetVAlign(ReadAlign(attributes, "v_align", "top", "bottom", options->GetVAlign()));
    // The presence test matters: without it, a missing attribute would fix the cell at 0 instead
    // of leaving its position to the layout.
    if (attributes.GetValue("h_position") != nullptr)
        options->SetFixedX(ReadOffset(attributes, "h_position", 0));
    if (attributes.GetValue("v_position") != nullptr)
        options->SetFixedY(ReadOffset(attributes, "v_position", 0));
    // The same width and height attributes are read as fixed sizes by OpenLayoutGroup and OnTable;
    // here only a percentage counts, and anything else keeps the present fraction.
    options->SetRelativeWidth(SkinNumbers::ReadPercentFraction(attributes, "width", options->GetRelativeWidth()));
    options->SetRelativeHeight(SkinNumbers::ReadPercentFraction(attributes, "height", options->GetRelativeHeight()));
    options->SetWeight(SkinNumbers::ReadFlex(attributes, "flex"));

    // Properties are named after the id, so an element without one has nothing to publish, which
    // is not an error.
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return true;
    CPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    // The descriptions take their current values from the options after the attributes were
    // applied, so they start from what the skin asked for.
    const CPropertyPublisher::CDescription hAlign = {eParamTypeInteger, 0, 2, float(options->GetHAlign()), nullptr,
                                                     "left;center;right", "H Align"};
    const CPropertyPublisher::CDescription vAlign = {eParamTypeInteger, 0, 2, float(options->GetVAlign()), nullptr,
                                                     "top;center;bottom", "V Align"};
    const CPropertyPublisher::CDescription flex = {
        eParamTypeFloat, 0, 100, options->GetWeight(), nullptr, nullptr, "Flex", kWholeNumbers};
    // The chain stops at the first property that fails: if h_align cannot be published, v_align
    // and flex are not tried.
    return PublishWritable(publisher, id, "h_align", hAlign, *options, &Layout::ILayoutOptions::GetHAlign,
                           &Layout::ILayoutOptions::SetHAlign) &&
           PublishWritable(publisher, id, "v_align", vAlign, *options, &Layout::ILayoutOptions::GetVAlign,
                           &Layout::ILayoutOptions::SetVAlign) &&
           PublishWritable(publisher, id, "flex", flex, *options, &Layout::ILayoutOptions::GetWeight,
                           &Layout::ILayoutOptions::SetWeight);
}

// Reads what tables, groups and widget cells have in common: the alignment of their content,
// whether they are shown, and the matching properties.
bool CSkinUIElementsHandler::ReadCellAttributes(Layout::IGroupLayoutCell& cell,
                                                const Containers::IConstNamedAttributes& attributes)
{
    cell.SetContentAlignment(ReadAlign(attributes, "internal_h_align", "left", "right", 1),
                             ReadAlign(attributes, "internal_v_align", "top", "bottom", 1));
    // Only the value "false" hides the cell; a missing attribute or any other text shows it.
    cell.SetVisible(!Containers::IsAttributeEqual(attributes, "display", "false"));

    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return true;
    CPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    // The margins were already given to the cell's constructor, so the getter returns the value
    // the skin set.
    const CPropertyPublisher::CDescription hMargin =
        OffsetDescription(attributes, "min_h_margin", "max_h_margin", cell.GetHMargin(), "H Margin");
    const CPropertyPublisher::CDescription vMargin =
        OffsetDescription(attributes, "min_v_margin", "max_v_margin", cell.GetVMargin(), "V Margin");
    const CPropertyPublisher::CDescription hAlign = {eParamTypeInteger, 0, 2, float(cell.GetContentHAlign()),
                                                     nullptr, "left;center;right", "Internal H-Align"};
    const CPropertyPublisher::CDescription vAlign = {eParamTypeInteger, 0, 2, float(cell.GetContentVAlign()),
                                                     nullptr, "top;center;bottom", "Internal V-Align"};
    const CPropertyPublisher::CDescription display = {eParamTypeBoolean, 0, 1, cell.IsVisible() ? 1.0f : 0.0f,
                                                      nullptr, "false;true", "Display"};
    typedef Layout::IGroupLayoutCell G;
    // The last call casts to ILayoutCell because its getter and setter are members of that base.
    // The template deduces Owner from the object and from both member pointers, and these must
    // agree.
    return PublishWritable(publisher, id, "h_margin", hMargin, cell, &G::GetHMargin, &G::SetHMargin) &&
           PublishWritable(publisher, id, "v_margin", vMargin, cell, &G::GetVMargin, &G::SetVMargin) &&
           PublishWritable(publisher, id, "internal_h_align", hAlign, cell, &G::GetContentHAlign,
                           &G::SetContentHAlign) &&
           PublishWritable(publisher, id, "internal_v_align", vAlign, cell, &G::GetContentVAlign,
                           &G::SetContentVAlign) &&
           PublishWritable(publisher, id, "display", display, static_cast<Layout::ILayoutCell&>(cell),
                           &Layout::ILayoutCell::IsVisible, &Layout::ILayoutCell::SetVisible);
}

// Adds the layout type and the spacing, which belong to CGroupLayoutCell. Tables go through
// ReadCellAttributes alone.
bool CSkinUIElementsHandler::ReadGroupCellAttributes(Layout::CGroupLayoutCell& cell,
                                                     const Containers::IConstNamedAttributes& attributes)
{
    const bool cellRead = ReadCellAttributes(cell, attributes);
    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    // When the common attributes failed, their result is returned and the two group properties are
    // not published.
    if (id == nullptr || !cellRead)
        return cellRead;
    CPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    const CPropertyPublisher::CDescription type = {eParamTypeInteger, 0, 2, float(cell.GetLayoutType()), nullptr,
                                                   "horizontal;vertical;stack", "Layout"};
    const CPropertyPublisher::CDescription spacing =
        OffsetDescription(attributes, "min_spacing", "max_spacing", cell.GetSpacing(), "Spacing");
    typedef Layout::CGroupLayoutCell G;
    return PublishWritable(publisher, id, "layout_type", type, cell, &G::GetLayoutType, &G::SetLayoutType) &&
           PublishWritable(publisher, id, "spacing", spacing, cell, &G::GetSpacing, &G::SetSpacing);
}

// Shared body for cells that hold a widget. A null result does not mean that no cell exists: by
// then OpenLayoutCell has placed and pushed it, so the caller must neither delete it nor create
// another in its place.
template <class Cell, class Widget>
Cell* CSkinUIElementsHandler::CreateCell(Widget& widget, const Containers::IConstNamedAttributes& attributes,
                                         const Core::C2DPoint& size, bool autoWidth, bool autoHeight, bool useSize)
{
    const int margin = ReadOffset(attributes, "margin", 0);
    auto* cell = new Cell(widget, ReadOffset(attributes, "h_margin", margin), ReadOffset(attributes, "v_margin", margin),
                          ReadOffset(attributes, "spacing", 0), ReadCellLayoutType(attributes));
    cell->SetAutoWidth(autoWidth);
    cell->SetAutoHeight(autoHeight);
    // The size is applied when at least one axis is fixed and the caller wants it used. With an
    // automatic width and a fixed height, the whole size is still passed, width included.
    if ((!autoWidth || !autoHeight) && useSize)
        cell->SetCellSize(size);
    const bool attributesRead = ReadGroupCellAttributes(*cell, attributes);
    const bool placed = OpenLayoutCell(*cell, attributes) && attributesRead;

    const char* id = Containers::GetNonEmptyAttribute(attributes, "id");
    if (id == nullptr)
        return placed ? cell : nullptr;
    if (!placed)
        return nullptr;
    CPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    // Separate from the "display" property published under the same id: that one shows or hides
    // the cell, this one the widget inside it.
    const CPropertyPublisher::CDescription visible = {eParamTypeBoolean, 0, 1, cell->IsWidgetVisible() ? 1.0f : 0.0f,
                                                      nullptr, "Hide;Show"};
    return PublishWritable(publisher, id, "visible", visible, *cell, &Cell::IsWidgetVisible, &Cell::SetWidgetVisible)
               ? cell
               : nullptr;
}

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetCell(
    GUI::ILightWidget& widget, const Containers::IConstNamedAttributes& attributes, const Core::C2DPoint& size,
    bool autoWidth, bool autoHeight, bool useSize)
{
    // Only the cell class is spelled out; the widget type is deduced from the argument.
    return CreateCell<GUI::CLightWidgetLayoutCell>(widget, attributes, size, autoWidth, autoHeight, useSize);
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetCell(GUI::IWidget& widget,
                                                                 const Containers::IConstNamedAttributes& attributes,
                                                                 const Core::C2DPoint& size, bool autoWidth,
                                                                 bool autoHeight, bool useSize)
{
    // The template body is in this source file, so a further kind of widget cell needs a wrapper
    // like this one here to be usable from other sources.
    return CreateCell<GUI::CWidgetLayoutCell>(widget, attributes, size, autoWidth, autoHeight, useSize);
}

} // namespace SkinEngine
} // namespace Zelvo
