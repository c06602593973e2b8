/*
 * Records element starts and ends as trees of nodes and plays them back into an element handler.
 * While recording, a stack of borrowed pointers tracks the open elements, and each new node is
 * owned by the node below it on that stack, down to a root owned by the table. Replaying walks the
 * tree depth first through instance objects that each remember their next child. A splice node
 * stops the walk, and the chain of paused instances is kept so that a later Continue resumes at
 * the same place. BeginTemplate must come before the elements to be recorded, and EndTemplate
 * after them.
 */
#include "Zelvo/SkinEngine/TemplateParser.h"

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/Serialization/EntryNames.h"
#include "Zelvo/Serialization/NamedAttributesSerializers.h"
#include "Zelvo/Serialization/Serializers.h"
#include "Zelvo/SkinEngine/ParserElementHandler.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <cstring>

namespace Zelvo {
namespace SkinEngine {

namespace {

typedef std::unique_ptr<Containers::IConstValueIterator<const char*>> CTextIterator;
typedef Serialization::TSerializableNamedPointer<CTemplateNode> CNamedTemplate;

void AddMessage(Core::IMessageLog* log, int type, const Core::CCharString& message)
{
    if (log != nullptr)
        log->AddMessage(type, message.GetString(), 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recorded elements

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : name(name)
    , attributes(attributes)
{
}

void CTemplateNode::AppendChild(CTemplateNode* child)
{
    children.emplace_back(child);
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const CTemplateReplay& replay) const
{
    std::unique_ptr<CParsedTemplateNodeInstance> instance(new CParsedTemplateNodeInstance(*this, replay));
    // A finished replay is destroyed here; only a paused one leaves the function. ReplayChildren
    // relies on this: null means go on to the next sibling.
    return instance->Continue() ? nullptr : instance.release();
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteString("name", name.GetString());
    // The write stands before "&& result" so that it still takes place when an earlier entry
    // failed.
    result = stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(attributes)) && result;
    const int count = GetChildCount();
    result = stream.WriteInt("childrenCount", count) && result;
    for (int i = 0; i < count; ++i)
        stream.WriteObject(Serialization::MakeIndexedEntryName("child", i).GetString(), GetChild(i));
    return result;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Emptied before anything is read, so a failed read does not leave the old children in place.
    children.clear();
    char* readName = nullptr;
    if (!stream.ReadString("name", readName))
        return false;
    name.Attach(readName);
    Serialization::CNamedAttributesDeSerializer attributesReader(attributes);
    int count = 0;
    if (!stream.ReadObject("attributes", attributesReader) || !stream.ReadInt("childrenCount", count)
        || !Serialization::IsValidItemCount(count))
        return false;
    // A child that fails to read is dropped and makes the result false, but siblings read
    // successfully stay, and the guard decides whether reading goes on.
    bool result = true;
    Serialization::CCountedItemsReadGuard guard;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<CTemplateNode> child(new CTemplateNode());
        const bool read = stream.ReadObject(Serialization::MakeIndexedEntryName("child", i).GetString(), *child);
        if (read)
            children.push_back(std::move(child));
        result = read && result;
        if (!guard.KeepReading(read))
            break;
    }
    return result;
}

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const CTemplateReplay& replay) const
{
    // Returned without calling Continue, so the result is never null and every enclosing element
    // pauses too. When resumed, its Continue returns true at once and the replay moves to the next
    // sibling.
    return new CParsedTemplateContentNodeInstance(*this, replay);
}

CTemplateRootNode::CTemplateRootNode(Core::IMessageLog* log)
    : log(log)
{
}

CTemplateRootNode::CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& defaults,
                                     Core::IMessageLog* log)
    : CTemplateNode(id, defaults)
    , log(log)
{
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler& handler)
{
    // The parameters start as the defaults and are then overlaid. Defaults color=red, size=2 with
    // instance parameters size=5, x=1 give color=red, size=5, x=1.
    std::unique_ptr<CTemplateReplay> replay(new CTemplateReplay{GetAttributes(), &handler, log});
    replay->parameters.CopyFrom(parameters);
    std::unique_ptr<CParsedTemplateRootNodeInstance> instance(
        new CParsedTemplateRootNodeInstance(*this, std::move(replay)));
    // Counts only the first run, up to the end or the first pause. If the handler instantiates
    // this same template during that run, the depth goes from 1 to 2; continuing a paused replay
    // later leaves it unchanged.
    ++instantiationDepth;
    const bool finished = instance->Continue();
    --instantiationDepth;
    return finished ? nullptr : instance.release();
}

// ---------------------------------------------------------------------------------------------
// Replays

CParsedTemplateNodeInstance::CParsedTemplateNodeInstance(const CTemplateNode& node, const CTemplateReplay& replay)
    : node(&node)
    , replay(&replay)
{
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() = default;

// The end is held back while a child is paused, so whatever the caller emits meanwhile falls
// inside the open element. For A holding B, a splice point and C, the first call emits start A,
// start B, end B and returns false; the second emits start C, end C, end A and returns true.
bool CParsedTemplateNodeInstance::Continue()
{
    if (!started)
    {
        started = true;
        StartElement();
    }
    if (!ReplayChildren())
        return false;
    replay->handler->EndElement(node->GetName());
    return true;
}

bool CParsedTemplateNodeInstance::ReplayChildren()
{
    // The paused child must finish before its later siblings start, or document order would be
    // lost.
    if (pausedChild != nullptr)
    {
        if (!pausedChild->Continue())
            return false;
        pausedChild.reset();
    }
    while (nextChild < node->GetChildCount())
    {
        // The index moves on before the child runs, so a child that pauses is resumed through
        // pausedChild and not created a second time.
        pausedChild.reset(node->GetChild(nextChild++).CreateInstance(*replay));
        if (pausedChild != nullptr)
            return false;
    }
    return true;
}

void CParsedTemplateNodeInstance::StartElement()
{
    const Containers::CNamedAttributes& recorded = node->GetAttributes();
    Containers::CNamedAttributes attributes;
    CTextIterator names(recorded.CreateNamesIterator());
    CTextIterator values(recorded.CreateValuesIterator());
    // Names and values are walked in step, and only the names are tested for the end.
    for (names->GoToFirst(), values->GoToFirst(); !names->IsEnd(); names->GoToNext(), values->GoToNext())
    {
        Core::CCharString value(values->GetValue());
        bool tooLong = false;
        // With the parameter width=80, a recorded value of "$width$px" becomes "80px". The work is
        // done on a copy, so the recorded node stays unchanged for later replays.
        Containers::SubstituteVariables(replay->parameters, value, '$', SkinLimits::kMaxAttributeLength, tooLong);
        if (tooLong)
        {
            Core::CCharString message(node->GetName());
            message.Append(": the template parameters would make attribute '");
            message.Append(names->GetValue());
            message.Append("' too long; it is left as recorded");
            AddMessage(replay->log, Core::IMessageLog::eError, message);
        }
        attributes.SetValue(names->GetValue(), value.GetString());
    }
    replay->handler->StartElement(node->GetName(), attributes);
}

// The base keeps a pointer to the shared replay data. Moving the unique_ptr afterwards changes
// only the owner, not the object's address, so that pointer stays valid.
CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(const CTemplateRootNode& root,
                                                                 std::unique_ptr<CTemplateReplay> replay)
    : CParsedTemplateNodeInstance(root, *replay)
    , ownedReplay(std::move(replay))
{
}

// Bypasses the base version, which would send the template id to the handler as an element.
bool CParsedTemplateRootNodeInstance::Continue()
{
    return ReplayChildren();
}

// ---------------------------------------------------------------------------------------------
// The recorder

CTemplateParser::CTemplateParser(const char* recordingElement, const char* spliceElement, Core::IMessageLog* log)
    : templates(log)
    , log(log)
    , recordingElement(recordingElement)
    , spliceElement(spliceElement)
{
}

CTemplateParser::~CTemplateParser()
{
    Clear();
}

bool CTemplateParser::BeginTemplate(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr)
    {
        Log(Core::IMessageLog::eError, "id attribute missing in template definition.");
        return false;
    }
    if (templates.Contains(id))
    {
        Core::CCharString message("'");
        message.Append(id);
        message.Append("': template already defined.");
        Log(Core::IMessageLog::eError, message);
        return false;
    }
    // The root becomes the bottom of the stack, so the next recorded element is appended to it.
    // The opening element itself is not counted in nestedDefinitions.
    openElements.push_back(templates.Add(id, attributes));
    return true;
}

bool CTemplateParser::EndTemplate()
{
    if (!openElements.empty())
        openElements.pop_back();
    // Each template may have its own splice point, so the flag must not carry over to the next
    // one.
    splicePlaced = false;
    return true;
}

void CTemplateParser::RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    // Counted even when nothing is being recorded, because RecordEndElement counts down in that
    // case too. Coming before the splice test, it makes the count 1 for elements inside a nested
    // definition.
    if (recordingElement == name)
        ++nestedDefinitions;
    if (openElements.empty())
        return;
    CTemplateNode* node = nullptr;
    // A splice element inside a nested template definition belongs to that template.
    if (spliceElement.GetLength() > 0 && spliceElement == name && nestedDefinitions == 0)
    {
        if (!splicePlaced)
        {
            node = new CTemplateContentNode(name, attributes);
            splicePlaced = true;
        }
        else
        {
            Core::CCharString message(spliceElement);
            message.Append(": cannot be used multiple times within a TEMPLATE");
            Log(Core::IMessageLog::eWarning, message);
        }
    }
    // Reached by ordinary elements and also by a repeated splice element, which is therefore
    // recorded as a plain node and replayed like any other.
    if (node == nullptr)
        node = new CTemplateNode(name, attributes);
    openElements.back()->AppendChild(node);
    // Pushed for every recorded element, even one that will have no children, because each end
    // pops one entry.
    openElements.push_back(node);
}

void CTemplateParser::RecordEndElement(const char* name)
{
    if (!openElements.empty())
        openElements.pop_back();
    if (recordingElement == name)
        --nestedDefinitions;
}

void CTemplateParser::Clear()
{
    templates.Clear();
    // These pointers refer to nodes just deleted with the templates; left in place, the next
    // recorded element would be appended to a deleted node.
    openElements.clear();
    nestedDefinitions = 0;
    splicePlaced = false;
}

void CTemplateParser::Log(int type, const Core::CCharString& message) const
{
    AddMessage(log, type, message);
}

CTemplateRootNode* CTemplateParser::CTemplatesMap::Add(const char* id,
                                                       const Containers::IConstNamedAttributes& attributes)
{
    Containers::CNamedAttributes defaults(attributes);
    // The id names the template and is not a default, so "$id$" stays as written unless the
    // instance's parameters supply an id.
    defaults.Remove("id");
    std::unique_ptr<CTemplateRootNode>& slot = templates[Core::CCharString(id)];
    // Would delete a template already in the slot; BeginTemplate rules that out by checking
    // Contains first.
    slot.reset(new CTemplateRootNode(id, defaults, log));
    return slot.get();
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const CMap::iterator found = templates.find(Core::CCharString(id));
    return found != templates.end() ? found->second.get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Remove(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const CMap::iterator found = templates.find(Core::CCharString(id));
    if (found == templates.end())
        return nullptr;
    // Released before the entry is erased, since erasing would otherwise delete the template being
    // handed out.
    CTemplateRootNode* removed = found->second.release();
    templates.erase(found);
    return removed;
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool result = stream.WriteInt("itemsCount", static_cast<int>(templates.size()));
    int index = 0;
    for (const CMap::value_type& entry : templates)
    {
        const CNamedTemplate item(entry.first.GetString(), entry.second.get());
        // Unlike a node with its children, the table stops at the first template that cannot be
        // written.
        if (!stream.WriteObject(Serialization::MakeIndexedEntryName("item", index++).GetString(), item))
            return false;
    }
    return result;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count) || !Serialization::IsValidItemCount(count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        // The log is not part of the stored form, so each root read back is given the table's own.
        std::unique_ptr<CTemplateRootNode> root(new CTemplateRootNode(log));
        CNamedTemplate item(nullptr, root.get());
        // Templates added before a failed read stay in the table.
        if (!stream.ReadObject(Serialization::MakeIndexedEntryName("item", i).GetString(), item))
            return false;
        // When the id is already present nothing is inserted, and the newly read tree is deleted.
        templates.emplace(item.GetName(), std::move(root));
    }
    return true;
}

} // namespace SkinEngine
} // namespace Zelvo
