// The elements of model files that make actions and collections, and the persistent and exposed
// id lists.

#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/Core/StringTokenizer.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/OpenUrlFunctionWrapperCommand.h"
#include "Zelvo/SkinEngine/SkinModelCollectionItemFactory.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <climits>
#include <string>

namespace Zelvo {
namespace SkinEngine {

typedef Containers::IConstNamedAttributes IAttributes;

// Returns false, after logging the reason, when a required attribute is missing or the function is
// not OpenUrl; an exhausted object bound also gives false. An accepted element yields a command
// wrapped in an action that is registered under id, with its argument either fixed now or linked
// later.
bool CSkinModelFactory::OnFunctionInvokeAction(const IAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == 0)
    {
        Log(Core::IMessageLog::eError, "Cannot create action, id field is empty.");
        return false;
    }
    // An id the exposure has no flags for counts as success and creates nothing. This test
    // precedes the remaining ones, so a bad function on an unreferenced action goes unreported.
    if (exposure->GetStringFlags(id) == 0)
        return true;
    const char* function = attributes.GetValue("function");
    if (function == nullptr || *function == 0)
    {
        Log(Core::IMessageLog::eError, "Cannot create action, 'function' field is empty.");
        return false;
    }
    if (std::string(function) != "OpenUrl")
    {
        Log(Core::IMessageLog::eError, std::string(function) + ": unkown function");
        return false;
    }
    const char* argument = attributes.GetValue("arg_url");
    if (argument == nullptr)
    {
        Log(Core::IMessageLog::eError, "Cannot create action, 'file_name' field is empty.");
        return false;
    }
    // Charged before the first allocation, so a refusal leaves nothing behind in the model.
    if (!Charge())
        return false;
    std::vector<std::string> folders(1, parser->GetRootFolder());
    for (const Core::CCharString& folder : parser->GetAllowedFolders())
        folders.push_back(folder.GetString());
    COpenUrlFunctionWrapperCommand* command = new COpenUrlFunctionWrapperCommand(folders);
    // Filed with 0 because the command is handed to the action with 1 below; a 1 in both places
    // would give it two owners.
    model->AddDisconnect(command, 0);
    const std::string url(argument);
    // A quoted argument is a literal: 'abc' has size 5, and substr(1, 3) gives abc. The size test
    // keeps a lone quote, which is both front and back, out of this branch, where 1 - 2 would wrap
    // around. Anything unquoted is taken as the id of a string object and looked up when the link
    // command runs.
    if (url.size() >= 2 && url.front() == '\'' && url.back() == '\'')
    {
        DataModel::Objects::CConstCaptureString* literal =
            new DataModel::Objects::CConstCaptureString(url.substr(1, url.size() - 2).c_str());
        // Connect takes the literal by reference, so the model is made its owner to keep it alive
        // after this method returns.
        model->AddOwned(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CConstCaptureString>(literal));
        command->Connect(*literal);
    }
    else
        AddLinkCommand(new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, IConstStringObject>(
            *lookupDictionary, *command, &COpenUrlFunctionWrapperCommand::Connect, argument));
    DataModel::Objects::CAction* action = new DataModel::Objects::CAction(command, 1);
    model->RegisterAction(id, action, 1);
    return true;
}

// Handles the start of the element only: the content that follows is recorded, and OnCollectionEnd
// turns it into the factory for the items.
bool CSkinModelFactory::OnCollection(const IAttributes& attributes)
{
    // Recording begins before the checks, so even an early return leaves it running for the stop
    // in TakeRecordedItemFactory.
    parser->StartRecordingContent(nullptr);
    const char* id = attributes.GetValue("id");
    // Only a missing id is refused; an empty one makes an unnamed collection.
    if (id == nullptr)
    {
        Log(Core::IMessageLog::eError, "Cannot create collection, id field is empty.");
        return false;
    }
    if (!Charge())
        return false;
    CSkinCollection* collection = new CSkinCollection(id);
    // The end handler has no argument that names its collection, so it is remembered here. Here
    // and in OnForeach, setting one pending pointer clears the other.
    pendingCollection = collection;
    pendingForeach = nullptr;
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemName(itemName);
    // Both branches leave ownership with the model; an unnamed collection is merely not registered
    // under a name.
    if (*id != 0)
        model->RegisterCollection(id, static_cast<DataModel::ICollection*>(collection), 1);
    else
        model->AddOwned(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));
    // The range describes the published count; the collection itself takes any count written.
    const int min = Containers::GetIntAttribute(attributes, "min_count", 0);
    const int max = Containers::GetIntAttribute(attributes, "max_count", INT_MAX);
    // With none of the three attributes present, the count is 0 in a range of 0 to INT_MAX.
    const int count = CSkinCollection::ElementCount(Containers::GetIntAttribute(attributes, "count", 0), min, max);
    const bool result = Publisher().ExposeCountParam(*collection, id, min, max, count);
    NoteObjectFlags(id, attributes);
    typedef Core::TArgCommand<CSkinCollection, int> CSetCount;
    // The item factory is not known until OnCollectionEnd, so the count is queued here instead of
    // being set at once.
    countCommands.emplace_back(
        new Core::TArgCommandWrapper<CSetCount>(CSetCount(collection, &CSkinCollection::SetCount), count));
    return result;
}

// Unlike OnCollection, this needs collection_id rather than id, and sets no count of its own: the
// items come from the source collections, which are attached by queued commands.
bool CSkinModelFactory::OnForeach(const IAttributes& attributes)
{
    parser->StartRecordingContent(nullptr);
    const char* sources = attributes.GetValue("collection_id");
    if (sources == nullptr)
    {
        Log(Core::IMessageLog::eError, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    if (!Charge())
        return false;
    const char* id = attributes.GetValue("id");
    CForEachSkinCollection* collection = new CForEachSkinCollection(id);
    pendingForeach = collection;
    pendingCollection = nullptr;
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemName(itemName);
    // A null id and an empty one both mean unnamed. Such a collection is filed for disconnection
    // as well as ownership, since it will be connected to its sources.
    if (id != nullptr && *id != 0)
        model->RegisterCollection(id, static_cast<DataModel::IConstCollection*>(collection), 1);
    else
        model->AddDisconnect(collection, 1);
    const bool result = Publisher().ExposeCountParam(*collection, id);
    const Core::CCharString list(sources);
    // A list such as "a;b" queues two commands, a before b. Each id is looked up only when its
    // command runs, so a source need not exist yet at this point.
    Core::CStringTokenizer tokens(list, ';');
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        preLinkCommands.emplace_back(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
            *lookupDictionary, *collection, &CForEachSkinCollection::AddSourceCollection, tokens.GetToken().GetString()));
    return result;
}

// Ends the recording that OnCollection or OnForeach began. Null means there was no content, and
// the callers then set no factory.
ISkinCollectionItemFactory* CSkinModelFactory::TakeRecordedItemFactory()
{
    IParsedTemplate* content = parser->StopRecordingContent(nullptr);
    if (content == nullptr)
        return nullptr;
    ISkinModel& parent = secondaryModel != nullptr ? *secondaryModel : *model;
    // Items share this load's budget, so their objects count against the same bound, and they are
    // built one nesting level deeper: a factory at level 0 gives its items level 1.
    return new CSkinModelCollectionItemFactory(parent, content, *parser, budget, nesting + 1);
}

bool CSkinModelFactory::OnCollectionEnd()
{
    if (ISkinCollectionItemFactory* factory = TakeRecordedItemFactory())
        SetCollectionItemFactory(factory);
    return true;
}

bool CSkinModelFactory::OnForeachEnd()
{
    if (ISkinCollectionItemFactory* factory = TakeRecordedItemFactory())
        SetForeachItemFactory(factory);
    return true;
}

// object_ids is read only when param_ids is absent. An empty param_ids still hides it, so
// param_ids="" with object_ids="a" adds nothing.
bool CSkinModelFactory::OnPersistentIds(const IAttributes& attributes)
{
    const char* ids = attributes.GetValue("param_ids");
    if (ids == nullptr)
        ids = attributes.GetValue("object_ids");
    if (ids != nullptr && *ids != 0)
        AppendToList(persistentIds, ids);
    return true;
}

// A missing or empty list is accepted and changes nothing.
bool CSkinModelFactory::OnExposedIds(const IAttributes& attributes)
{
    const char* ids = attributes.GetValue("object_ids");
    if (ids != nullptr && *ids != 0)
        AppendToList(exposedIds, ids);
    return true;
}

} // namespace SkinEngine
} // namespace Zelvo
