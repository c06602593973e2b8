#include "Zelvo/GUI/OSX/FileDialogs.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/GUI/OSX/CloseButton.h"
#include "Zelvo/GUI/OSX/KeyShortcuts.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/WindowStacking.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <objc/message.h>
#include <objc/runtime.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

// The panels' own classes, made at run time under the module's class prefix (ObjCClasses.h): a
// class compiled in would be one name for every bundle in the process, and the runtime would give
// each bundle the class of the first loaded, whose methods reach that bundle's loop records.
//
// GNUstep's open panel follows a path typed in its name field only in its browser: Ok stays
// disabled, so neither Ok nor Return can choose the file, and "~" or a folder's path leave the
// field as typed; its save panel takes "~" for a file named after the home folder. These panels
// take a path (one with a "/" or beginning with "~", relative to the folder shown) as a user
// means it: a folder is opened in the panel with the field emptied; in the open panel an existing
// file it offers enables Ok and is chosen, anything else keeps the panel open with Ok disabled.
// A plain name, and any other path in a save panel, is left to GNUstep.

namespace {

using Zelvo::GUI::AddObjCMethod;
using Zelvo::GUI::CastObjCFunction;

// The user's home folder as a shell finds it: HOME when it is set to an absolute path, else the
// account's (GNUstep's "~" always takes the account's, from the password file).
NSString* HomeFolder()
{
    const char* home = std::getenv("HOME");
    NSString* path = home != nullptr && home[0] == '/'
                         ? [[NSFileManager defaultManager] stringWithFileSystemRepresentation:home length:std::strlen(home)]
                         : nil;
    return path != nil ? path : NSHomeDirectory();
}

// "~" and "~/..." from the home folder; "~name/..." from that account's.
NSString* ExpandTilde(NSString* path)
{
    if ([path isEqualToString:@"~"])
        return HomeFolder();
    if ([path hasPrefix:@"~/"])
        return [HomeFolder() stringByAppendingPathComponent:[path substringFromIndex:2]];
    return [path stringByExpandingTildeInPath];
}

NSString* TypedPath(NSSavePanel* panel)
{
    NSString* typed = [panel nameFieldStringValue];
    if (typed == nil || [typed length] == 0 || ([typed hasPrefix:@"~"] == NO && [typed rangeOfString:@"/"].location == NSNotFound))
        return nil;
    NSString* path = ExpandTilde(typed);
    if ([path isAbsolutePath] == NO)
        path = [[panel directory] stringByAppendingPathComponent:path];
    return [path stringByStandardizingPath];
}

bool IsFolderPath(NSString* path)
{
    BOOL folder = NO;
    return [[NSFileManager defaultManager] fileExistsAtPath:path isDirectory:&folder] == YES && folder == YES;
}

// An existing file that is no folder, of a type the panel lists (any without types).
bool IsOffered(NSSavePanel* panel, NSString* path)
{
    struct stat status;
    if (stat([path fileSystemRepresentation], &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    NSArray* types = [panel allowedFileTypes];
    return types == nil || [types count] == 0 || [types containsObject:[path pathExtension]] == YES;
}

// True when the path is a folder, now shown in the panel with the field emptied.
bool OpenedFolder(NSSavePanel* panel, NSString* path, NSButton* ok)
{
    if (!IsFolderPath(path))
        return false;
    [panel setDirectory:path];
    [panel setNameFieldStringValue:@""];
    [ok setEnabled:NO];
    return true;
}

// GNUstep's save panel keeps its Ok button, its browser and whether Ok ended its run in variables
// that have no accessor: the variable of that name when it holds the type expected, else null.
template <class T>
T* PanelVariable(NSSavePanel* panel, const char* name)
{
    const char* const expected = @encode(T);
    const Ivar variable = class_getInstanceVariable([NSSavePanel class], name);
    const char* type = variable != nullptr ? ivar_getTypeEncoding(variable) : nullptr;
    if (type == nullptr || type[0] != expected[0])
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(panel) + ivar_getOffset(variable));
}

NSButton* OkButton(NSSavePanel* panel)
{
    NSButton* const* button = PanelVariable<NSButton*>(panel, "_okButton");
    return button != nullptr ? *button : nil;
}

NSBrowser* Browser(NSSavePanel* panel)
{
    NSBrowser* const* browser = PanelVariable<NSBrowser*>(panel, "_browser");
    return browser != nullptr ? *browser : nil;
}

// What the panel's own Ok does before it ends the run: the run answers a confirmation.
void SetOkPressed(NSSavePanel* panel)
{
    if (BOOL* pressed = PanelVariable<BOOL>(panel, "_OKButtonPressed"))
        *pressed = YES;
}

// The method of the panel's superclass (the kit's panel), called as super would be.
template <class F>
F Inherited(id self, Class superclass, SEL selector)
{
    struct objc_super start = {self, superclass};
    return CastObjCFunction<F>(objc_msg_lookup_super(&start, selector));
}

// The open panel's own variable: the file a typed path chose when the panel was confirmed (an
// NSString it owns), else nil.
const char* const TypedChoiceVariable = "typedChoice";

NSString* TypedChoice(id panel)
{
    return static_cast<NSString*>(Zelvo::GUI::GetObjCPointerVariable(panel, TypedChoiceVariable));
}

void SetTypedChoice(id panel, NSString* path)
{
    NSString* previous = TypedChoice(panel);
    Zelvo::GUI::SetObjCPointerVariable(panel, TypedChoiceVariable, [path copy]);
    [previous release];
}

void OpenPanelDealloc(id self, SEL selector)
{
    SetTypedChoice(self, nil);
    Inherited<void (*)(id, SEL)>(self, [NSOpenPanel class], selector)(self, selector);
}

NSInteger OpenPanelRunModal(id self, SEL selector, NSString* path, NSString* name, NSArray* types)
{
    SetTypedChoice(self, nil);
    return Inherited<NSInteger (*)(id, SEL, NSString*, NSString*, NSArray*)>(self, [NSOpenPanel class], selector)(
        self, selector, path, name, types);
}

void OpenPanelTextDidChange(id self, SEL selector, NSNotification* notification)
{
    Inherited<void (*)(id, SEL, NSNotification*)>(self, [NSOpenPanel class], selector)(self, selector, notification);
    NSSavePanel* panel = static_cast<NSSavePanel*>(self);
    NSString* path = TypedPath(panel);
    if (path == nil)
        return;
    const bool offered = IsOffered(panel, path);
    // Ok (and so Return) opens a folder.
    [OkButton(panel) setEnabled:offered || IsFolderPath(path) ? YES : NO];
    // Shown selected where the browser lists its folder; selected quietly, since the browser's
    // action would put the bare name in the field over what the user types.
    NSBrowser* browser = Browser(panel);
    const NSInteger column = browser != nil ? [browser lastColumn] : -1;
    NSMatrix* files = column >= 0 ? [browser matrixInColumn:column] : nil;
    if (!offered || files == nil
        || [[[browser pathToColumn:column] stringByStandardizingPath] isEqualToString:[path stringByDeletingLastPathComponent]] == NO)
        return;
    for (NSInteger row = 0; row < [files numberOfRows]; ++row)
        if ([[[files cellAtRow:row column:0] stringValue] isEqualToString:[path lastPathComponent]] == YES)
        {
            [files selectCellAtRow:row column:0];
            break;
        }
}

void OpenPanelOk(id self, SEL selector, id sender)
{
    NSSavePanel* panel = static_cast<NSSavePanel*>(self);
    NSString* path = TypedPath(panel);
    if (path == nil)
    {
        Inherited<void (*)(id, SEL, id)>(self, [NSOpenPanel class], selector)(self, selector, sender);
        return;
    }
    if (OpenedFolder(panel, path, OkButton(panel)))
        return;
    if (!IsOffered(panel, path))
    {
        NSBeep();
        return;
    }
    SetTypedChoice(self, path);
    SetOkPressed(panel);
    [NSApp stopModalWithCode:NSOKButton];
    [panel close];
}

void SavePanelOk(id self, SEL selector, id sender)
{
    // Below, questions run modally inside the panel's run (ours, and GNUstep's whether to replace
    // a file): as a loop of their own, none is asked while loops are refused or the panel's run
    // was ended, and ending them ends the panel's run as well.
    const Zelvo::GUI::CNestedLoopRecord questions;
    if (questions.IsEnded())
        return;
    NSSavePanel* panel = static_cast<NSSavePanel*>(self);
    NSString* path = TypedPath(panel);
    if (path != nil && OpenedFolder(panel, path, OkButton(panel)))
        return;
    // GNUstep offers to make a missing folder but saves into it even when the user declines:
    // asked here, a cancel keeps the panel open.
    NSString* folder = [(path != nil ? path : [panel filename]) stringByDeletingLastPathComponent];
    if ([folder isAbsolutePath] == YES && !IsFolderPath(folder))
    {
        NSString* question = [NSString stringWithFormat:@"The folder \"%@\" does not exist. Do you want to create it?", folder];
        if (NSRunAlertPanel([panel title], @"%@", @"Create", @"Cancel", nil, question) != NSAlertDefaultReturn)
            return;
        if ([[NSFileManager defaultManager] createDirectoryAtPath:folder withIntermediateDirectories:YES attributes:nil error:NULL] == NO)
        {
            NSRunAlertPanel([panel title], @"The folder \"%@\" could not be created.", @"OK", nil, nil, folder);
            return;
        }
    }
    Inherited<void (*)(id, SEL, id)>(self, [NSSavePanel class], selector)(self, selector, sender);
}

// Select All in the name field, before the field editor's key bindings move the caret instead.
template <Class (*PanelClass)()>
void PanelSendEvent(id self, SEL selector, NSEvent* event)
{
    if (!Zelvo::GUI::PerformSelectAll(self, event))
        Inherited<void (*)(id, SEL, NSEvent*)>(self, PanelClass(), selector)(self, selector, event);
}

Class KitOpenPanelClass()
{
    return [NSOpenPanel class];
}

Class KitSavePanelClass()
{
    return [NSSavePanel class];
}

void AddOpenPanelMembers(Class cls)
{
    Zelvo::GUI::AddObjCPointerVariable(cls, TypedChoiceVariable, "@");
    AddObjCMethod(cls, @selector(dealloc), &OpenPanelDealloc);
    AddObjCMethod(cls, @selector(runModalForDirectory:file:types:), &OpenPanelRunModal);
    AddObjCMethod(cls, @selector(controlTextDidChange:), &OpenPanelTextDidChange);
    AddObjCMethod(cls, @selector(ok:), &OpenPanelOk);
    AddObjCMethod(cls, @selector(sendEvent:), &PanelSendEvent<&KitOpenPanelClass>);
}

void AddSavePanelMembers(Class cls)
{
    AddObjCMethod(cls, @selector(ok:), &SavePanelOk);
    AddObjCMethod(cls, @selector(sendEvent:), &PanelSendEvent<&KitSavePanelClass>);
}

Class OpenPanelClass()
{
    static const Class cls = Zelvo::GUI::GetOrCreateObjCClass("CFileOpenDialog_Panel", [NSOpenPanel class], false, &AddOpenPanelMembers);
    return cls;
}

Class SavePanelClass()
{
    static const Class cls = Zelvo::GUI::GetOrCreateObjCClass("CFileSaveDialog_Panel", [NSSavePanel class], false, &AddSavePanelMembers);
    return cls;
}

} // namespace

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
    return folder.GetLength() > 0 ? String(folder) : HomeFolder();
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

// A new panel of the class panelClass makes once the application runs.
void* CreatePanel(Class (*panelClass)())
{
    if (!OSXGUIUtils::LoadApplicationFramework())
        return nullptr;
    const System::CAutoreleasePool pool;
    Class cls = panelClass();
    return cls != Nil ? [[cls alloc] init] : nullptr;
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
    NSSavePanel* panel = AsPanel(m_panel);
    // An open panel's typed choice (a save panel has none).
    NSString* typed = TypedChoice(panel);
    const char* chosen = [(typed != nil ? typed : [panel filename]) UTF8String];
    return Core::CCharString(chosen != nullptr ? chosen : "");
}

Core::CCharString CFileDialog::GetHomeFolder()
{
    const char* home = [HomeFolder() UTF8String];
    return Core::CCharString(home != nullptr ? home : "");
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

bool CFileDialog::DoModal(IWidget* parent, char** path)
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
        // Above the window it was opened from, which takes the keyboard back once it has closed.
        const COpenedOverOwner over(parent != nullptr ? parent->GetNativeWindow() : nullptr, m_panel);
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

CFileOpenDialog::CFileOpenDialog() : CFileDialog(CreatePanel(&OpenPanelClass))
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

CFileSaveDialog::CFileSaveDialog() : CFileDialog(CreatePanel(&SavePanelClass))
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
