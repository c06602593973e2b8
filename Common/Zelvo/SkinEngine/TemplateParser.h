#pragma once

// Recorded element trees and their replays: the machinery behind TEMPLATE, REPEAT and the content
// an element handler asks the skin parser to record.
//
// A recorder (CTemplateParser) turns the element starts and ends handed to it into trees of
// recorded elements, kept in a table by id from the moment their recording starts. A template is
// replayed by instantiating it into an IParserElementHandler: each recorded element is started and
// ended again, in document order, with every parameter reference (a parameter name between two
// "$") in its attribute values replaced by the parameter's value. The parameters are the template's
// defaults (the attributes of the element that opened the recording, "id" excepted) overridden and
// extended by the instance's attributes. Element and attribute names are never substituted; a
// reference to a name that is no parameter stays as written.
//
// The splice element (TEMPLATE_INNER_CONTENT for TEMPLATE; REPEAT and recorded content have none)
// marks where an instance's own content goes: the replay pauses there, and Instantiate hands the
// paused replay to the caller, who continues it when the instance element ends. Paused replays refer
// to the template's nodes, so the template must outlive them.
//
// Single thread: recorders and replays run on the thread that parses.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Serialization/DataStreams.h"

#include <map>
#include <memory>
#include <vector>

namespace Zelvo {
namespace Core {
class IMessageLog;
}

namespace SkinEngine {

class IParserElementHandler;

// A replay paused at a splice point.
class IParsedTemplateInstance
{
public:
    // Replays the rest; true when the replay reached its end.
    virtual bool Continue() = 0;
    virtual ~IParsedTemplateInstance() {}
};

class IParsedTemplate
{
public:
    // Null when the replay ran to its end; otherwise it paused at the splice point and the caller
    // owns the returned replay. The parameters are copied.
    virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                 IParserElementHandler& handler) = 0;
    // Replays of this template that are starting at this moment, nested in one another.
    virtual int GetInstantiationDepth() const = 0;
    // Deletes the whole recorded tree.
    virtual ~IParsedTemplate() {}
};

// "itemsCount", then "item<i>": the template id ("name") and its tree ("value").
class IParsedTemplatesMap : public virtual Serialization::ISerializable
{
public:
    // Borrowed; null when absent.
    virtual IParsedTemplate* Find(const char* id) = 0;
    // Takes the template out of the table and hands it to the caller; null when absent.
    virtual IParsedTemplate* Remove(const char* id) = 0;
};

// What every element of one replay shares.
struct CTemplateReplay
{
    Containers::CNamedAttributes parameters;
    IParserElementHandler* handler;
    // Where a substitution that would grow too long is reported; may be null.
    Core::IMessageLog* log;
};

class CParsedTemplateNodeInstance;

// One recorded element. Stored as "name", "attributes", "childrenCount" and "child<i>".
class CTemplateNode : public virtual Serialization::ISerializable
{
public:
    CTemplateNode() = default;
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;

    // The result covers the node's own entries; a child that cannot be written is left out.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Every child read back is a plain node: the stored form does not mark splice points.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Starts replaying this element: null when it replayed to its end, otherwise the paused replay,
    // owned by the caller.
    virtual CParsedTemplateNodeInstance* CreateInstance(const CTemplateReplay& replay) const;

    // Takes ownership.
    void AppendChild(CTemplateNode* child);
    const char* GetName() const { return name.GetString(); }
    const Containers::CNamedAttributes& GetAttributes() const { return attributes; }
    int GetChildCount() const { return static_cast<int>(children.size()); }
    const CTemplateNode& GetChild(int index) const { return *children[static_cast<std::size_t>(index)]; }

private:
    Core::CCharString name;
    Containers::CNamedAttributes attributes;
    std::vector<std::unique_ptr<CTemplateNode>> children;
};

// The splice point of a template: replaying it pauses the whole replay. Elements recorded inside
// it are kept but never replayed.
class CTemplateContentNode : public CTemplateNode
{
public:
    using CTemplateNode::CTemplateNode;
    CParsedTemplateNodeInstance* CreateInstance(const CTemplateReplay& replay) const override;
};

// A whole template: named by its id, its attributes being the parameter defaults. It emits no
// element of its own.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate
{
public:
    // Substitutions that grow too long are reported to log (may be null).
    explicit CTemplateRootNode(Core::IMessageLog* log);
    CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& defaults, Core::IMessageLog* log);

    IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                         IParserElementHandler& handler) override;
    int GetInstantiationDepth() const override { return instantiationDepth; }

private:
    int instantiationDepth = 0;
    Core::IMessageLog* log;
};

// The replay of one recorded element and of its children.
class CParsedTemplateNodeInstance
{
public:
    CParsedTemplateNodeInstance(const CTemplateNode& node, const CTemplateReplay& replay);
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
    CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;
    virtual ~CParsedTemplateNodeInstance();

    // Starts the element on the first call, replays children until one pauses, and ends the
    // element once they are all done; true then.
    virtual bool Continue();

protected:
    // Replays the children from where it stopped; true when none is left paused.
    bool ReplayChildren();
    const CTemplateReplay& GetReplay() const { return *replay; }

private:
    void StartElement();

    const CTemplateNode* node;
    const CTemplateReplay* replay;
    int nextChild = 0;
    bool started = false;
    std::unique_ptr<CParsedTemplateNodeInstance> pausedChild;
};

// The replay of a splice point: it replays nothing and never completes on its first call.
class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
    using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
    bool Continue() override { return true; }
};

// A running replay of a whole template; owns what its elements share.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance
{
public:
    // replay is taken over.
    CParsedTemplateRootNodeInstance(const CTemplateRootNode& root, std::unique_ptr<CTemplateReplay> replay);
    bool Continue() override;

private:
    std::unique_ptr<CTemplateReplay> ownedReplay;
};

// Records templates for one recording element ("TEMPLATE", "REPEAT" or none) and one splice
// element (or none).
class CTemplateParser
{
public:
    // Null names become empty ones; log may be null.
    CTemplateParser(const char* recordingElement, const char* spliceElement, Core::IMessageLog* log);
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;
    ~CTemplateParser();

    // Starts recording a template named by the "id" attribute; the other attributes are its
    // defaults. False, with an error, when "id" is missing or names a template already recorded:
    // the content is then dropped.
    bool BeginTemplate(const Containers::IConstNamedAttributes& attributes);
    bool EndTemplate();
    void RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes);
    void RecordEndElement(const char* name);

    IParsedTemplatesMap& GetTemplates() { return templates; }
    // Recorded elements open, the template itself included (1: only the template is open).
    int GetOpenElementCount() const { return static_cast<int>(openElements.size()); }
    // Recorded elements open that are named like the recording element.
    int GetNestedDefinitionCount() const { return nestedDefinitions; }
    // Deletes every template and forgets the recording under way; names and log stay.
    void Clear();

private:
    class CTemplatesMap : public IParsedTemplatesMap
    {
    public:
        explicit CTemplatesMap(Core::IMessageLog* log) : log(log) {}

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Adds the stored templates; an id already in the table keeps its template.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        IParsedTemplate* Find(const char* id) override;
        IParsedTemplate* Remove(const char* id) override;

        bool Contains(const char* id) const { return templates.count(Core::CCharString(id)) > 0; }
        // The template's defaults are attributes less "id".
        CTemplateRootNode* Add(const char* id, const Containers::IConstNamedAttributes& attributes);
        void Clear() { templates.clear(); }

    private:
        // Ordered, not hashed: the ids come from the file and could be chosen to collide.
        typedef std::map<Core::CCharString, std::unique_ptr<CTemplateRootNode>> CMap;

        Core::IMessageLog* log;
        CMap templates;
    };

    void Log(int type, const Core::CCharString& message) const;

    CTemplatesMap templates;
    Core::IMessageLog* log;
    // The template root at the bottom.
    std::vector<CTemplateNode*> openElements;
    Core::CCharString recordingElement;
    Core::CCharString spliceElement;
    bool splicePlaced = false;
    int nestedDefinitions = 0;
};

} // namespace SkinEngine
} // namespace Zelvo
