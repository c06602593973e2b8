#include "Zelvo/GUI/OSX/FileDialogs.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/GUI/OSX/CloseButton.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <memory>

namespace Zelvo {
namespace GUI {
namespace Dialogs {

namespace {

NSSavePanel* AsPanel(void* panel)
{
    return static_cast<NSSavePanel*>(panel);
}

// An autoreleased string ("" for an empty text).
NSString* String(const Core::CCharString& text)
{
    NSString* string = [NSString stringWithUTF8String:text.GetString() != nullptr ? text.GetString() : ""];
    return string != nil ? string : @"";
}

// The folder a panel opens in: the user's home folder when none is given (GNUstep's panel would
// open at the root of the disk).
NSString* FolderString(const Core::CCharString& folder)
{
    return folder.GetLength() > 0 ? String(folder) : NSHomeDirectory();
}

bool IsFolder(const Core::CCharString& path)
{
    struct stat status;
    return path.GetLength() > 0 && stat(path.GetString(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Taking a new[] text over.
Core::CCharString Take(char* text)
{
    Core::CCharString taken;
    taken.Attach(text);
    return taken;
}

struct CScript
{
    bool scripted = false;
    // False: a cancel.
    std::deque<std::pair<bool, Core::CCharString>> answers;
    std::vector<CFileDialogRun> runs;
};

CScript& Script()
{
    static CScript script;
    return script;
}

void* CreatePanel(Class cls)
{
    if (!OSXGUIUtils::LoadApplicationFramework())
        return nullptr;
    const System::CAutoreleasePool pool;
    return [[cls alloc] init];
}

} // namespace

CFileDialog::CFileDialog(void* panel) : m_panel(panel)
{
}

CFileDialog::~CFileDialog()
{
    [static_cast<NSMutableArray*>(m_fileTypes) release];
}

void CFileDialog::SetTitle(const char* title)
{
    m_title.Assign(title != nullptr ? title : "");
    const System::CAutoreleasePool pool;
    [AsPanel(m_panel) setTitle:title != nullptr ? [NSString stringWithUTF8String:title] : nil];
}

void CFileDialog::AddFileType(const char*, const char* extension)
{
    if (extension == nullptr)
        return;
    const System::CAutoreleasePool pool;
    NSString* type = [NSString stringWithUTF8String:extension];
    if (type == nil)
        return;
    if (m_fileTypes == nullptr)
        m_fileTypes = [[NSMutableArray alloc] initWithCapacity:3];
    [static_cast<NSMutableArray*>(m_fileTypes) addObject:type];
}

void CFileDialog::SetDefaultExtension(const char* extension)
{
    m_defaultExtension.Assign(extension != nullptr ? extension : "");
}

void CFileDialog::SetInitialPath(const char* path)
{
    if (path == nullptr)
    {
        m_initialPath = Core::CCharString();
        return;
    }
    CoreUtilities::CFilePath normalized(path);
    normalized.Normalize();
    m_initialPath.Attach(normalized.Detach());
}

void CFileDialog::SetInitialFolder(const char* folder)
{
    CoreUtilities::CFilePath normalized(folder != nullptr ? folder : "");
    normalized.Normalize();
    m_initialFolder.Attach(normalized.Detach());
}

void CFileDialog::StartAt(const char* path, const char* fallbackFolder)
{
    SetInitialPath(nullptr);
    SetInitialFolder(fallbackFolder);
    if (path == nullptr || path[0] == '\0')
        return;
    if (CoreUtilities::CFilePath::Exists(path))
    {
        // A folder as well would take the whole path for the proposed name.
        SetInitialFolder(nullptr);
        SetInitialPath(path);
        return;
    }
    const Core::CCharString folder = Take(CoreUtilities::CFilePath(path).GetFolder());
    if (folder.GetLength() > 0 && CoreUtilities::CFilePath::Exists(folder.GetString()))
        SetInitialFolder(folder.GetString());
}

void CFileDialog::GetStartFolderAndFile(Core::CCharString& folder, Core::CCharString& file) const
{
    if (m_openedFolder.GetLength() > 0)
    {
        folder.Assign(m_openedFolder);
        file = Core::CCharString();
        return;
    }
    folder.Assign(m_initialFolder);
    file.Assign(m_initialPath);
    if (folder.GetLength() == 0 && m_initialPath.GetLength() > 0)
    {
        const CoreUtilities::CFilePath path(m_initialPath.GetString());
        folder = Take(path.GetFolder());
        file = Take(path.GetFileName());
    }
}

Core::CCharString CFileDialog::GetChosenPath()
{
    const char* chosen = [[AsPanel(m_panel) filename] UTF8String];
    return Core::CCharString(chosen != nullptr ? chosen : "");
}

Core::CCharString CFileDialog::CompletePath(const char* chosen, const char* defaultExtension)
{
    Core::CCharString path(chosen != nullptr ? chosen : "");
    if (defaultExtension == nullptr || *defaultExtension == '\0')
        return path;
    // Only the name counts: "/home/john.doe/bright" has no extension.
    const CoreUtilities::CFilePath file(path.GetString());
    const Core::CCharString name = Take(file.GetFileName());
    if (name.GetLength() > 0 && std::strchr(name.GetString(), '.') == nullptr)
    {
        path.Append(".");
        path.Append(defaultExtension);
    }
    return path;
}

bool CFileDialog::DoModal(IWidget*, char** path)
{
    if (path == nullptr)
        return false;
    *path = nullptr;
    CScript& script = Script();
    Core::CCharString chosen;
    if (script.scripted)
    {
        script.runs.push_back(CFileDialogRun{m_title, m_initialPath, m_initialFolder});
        if (script.answers.empty())
            return false;
        const std::pair<bool, Core::CCharString> answer = script.answers.front();
        script.answers.pop_front();
        if (!answer.first)
            return false;
        chosen.Assign(answer.second);
    }
    else
    {
        const System::CAutoreleasePool pool;
        [AsPanel(m_panel) setTreatsFilePackagesAsDirectories:YES];
        // Its close button is a cancel.
        const CCloseButtonsOffered closeButtons(m_panel);
        const CNestedLoopRecord record;
        // Refused, the panel is not shown and answers a cancel.
        bool confirmed = !record.IsEnded() && RunPanel();
        while (confirmed && !record.IsEnded())
        {
            chosen = GetChosenPath();
            if (!IsFolder(chosen))
                break;
            // A folder is no file to open or to write: the panel opens it, as a double click would.
            m_openedFolder = chosen;
            confirmed = RunPanel();
        }
        m_openedFolder = Core::CCharString();
        if (record.IsEnded())
        {
            // Ended from outside, the panel answers a cancel and closes as a cancel would have.
            [AsPanel(m_panel) orderOut:nil];
            return false;
        }
        if (!confirmed)
            return false;
    }
    chosen = CompletePath(chosen.GetString(), m_defaultExtension.GetString());
    *path = chosen.Detach();
    return true;
}

void SetFileDialogsScripted(bool scripted)
{
    CScript& script = Script();
    script.scripted = scripted;
    if (!scripted)
    {
        script.answers.clear();
        script.runs.clear();
    }
}

void QueueFileDialogAnswer(const char* path)
{
    Script().answers.emplace_back(path != nullptr, Core::CCharString(path != nullptr ? path : ""));
}

std::vector<CFileDialogRun> TakeFileDialogRuns()
{
    std::vector<CFileDialogRun> runs;
    runs.swap(Script().runs);
    return runs;
}

CFileOpenDialog::CFileOpenDialog() : CFileDialog(CreatePanel([NSOpenPanel class]))
{
    // A file is chosen, never a folder: GNUstep's panel chooses folders too unless told.
    NSOpenPanel* panel = static_cast<NSOpenPanel*>(GetPanel());
    [panel setCanChooseFiles:YES];
    [panel setCanChooseDirectories:NO];
}

CFileOpenDialog::~CFileOpenDialog()
{
    [AsPanel(GetPanel()) release];
}

bool CFileOpenDialog::RunPanel()
{
    NSOpenPanel* panel = static_cast<NSOpenPanel*>(GetPanel());
    if (panel == nil)
        return false;
    Core::CCharString folder;
    Core::CCharString file;
    GetStartFolderAndFile(folder, file);
    return [panel runModalForDirectory:FolderString(folder)
                                  file:String(file)
                                 types:static_cast<NSArray*>(GetFileTypes())] == NSOKButton;
}

CFileSaveDialog::CFileSaveDialog() : CFileDialog(CreatePanel([NSSavePanel class]))
{
}

CFileSaveDialog::~CFileSaveDialog()
{
    [AsPanel(GetPanel()) release];
}

bool CFileSaveDialog::RunPanel()
{
    NSSavePanel* panel = AsPanel(GetPanel());
    if (panel == nil)
        return false;
    Core::CCharString folder;
    Core::CCharString file;
    GetStartFolderAndFile(folder, file);
    [panel setAllowedFileTypes:static_cast<NSArray*>(GetFileTypes())];
    return [panel runModalForDirectory:FolderString(folder) file:String(file)] == NSOKButton;
}

} // namespace Dialogs
} // namespace GUI
} // namespace Zelvo
