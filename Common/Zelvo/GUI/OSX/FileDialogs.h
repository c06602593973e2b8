#pragma once

// Modal dialogs over the system's open and save panels: created on the stack, given a title, the
// allowed file types (extensions without dot; none allows any file), a default extension and an
// initial path, run once with DoModal. A confirmed dialog hands back a new[] UTF-8 path the caller
// delete[]s.
//
// The initial path is normalised (backslashes become "/", repeated "/" collapse) and split at its
// last "/" into the folder the panel opens in and the file name it proposes; without one the panel
// opens in the initial folder, else in the user's home folder (HOME, as a shell takes it). An open
// panel chooses files only, and a folder a panel is confirmed with is opened in the panel rather
// than given back. A path typed in the name field (from "/", from "~" (the home folder) or from
// the folder shown) opens the folder it names; in an open panel it chooses the file it names when
// the panel offers it and else keeps the panel open; a save panel asks before it makes a missing
// folder and stays open when declined. A chosen name whose last path component has no "." gains
// the default extension; a name with one keeps what the user typed. Main thread only; DoModal
// blocks until the panel closes. The header is plain C++.

#include "Zelvo/Core/CharString.h"

#include <vector>

namespace Zelvo {
namespace GUI {

class IWidget;

namespace Dialogs {

class CFileDialog
{
public:
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    // Releases the file types.
    virtual ~CFileDialog();

    // Null gives the panel no title.
    void SetTitle(const char* title);
    // The description is not shown on this platform. A null extension is ignored.
    void AddFileType(const char* description, const char* extension);
    // Without the dot.
    void SetDefaultExtension(const char* extension);
    // Null forgets the initial path.
    void SetInitialPath(const char* path);
    // Where the panel opens when no initial path is given; null or "" for the home folder.
    void SetInitialFolder(const char* folder);
    // The path as initial path when it names something on disk, else its folder as initial folder
    // when that exists, else the fallback folder.
    void StartAt(const char* path, const char* fallbackFolder);
    // The panel stays above the parent's window (null: the application's key window), which takes
    // the keyboard back once the panel has closed (WindowStacking.h). True when the user
    // confirmed; path then holds the chosen path (new[]), else null. While loops are refused
    // (NestedLoops.h) the panel is not shown and answers a cancel.
    bool DoModal(IWidget* parent, char** path);

    // The path with the default extension added when its last component has no ".".
    static Core::CCharString CompletePath(const char* chosen, const char* defaultExtension);
    // The user's home folder, where a panel opens without a start folder and what "~" names in
    // its name field: HOME when it is set to an absolute path (as a shell takes it), else the
    // account's from the password file. UTF-8.
    static Core::CCharString GetHomeFolder();

protected:
    // panel: a new NSOpenPanel or NSSavePanel, owned (released by the derived destructor).
    explicit CFileDialog(void* panel);

    // Runs the panel in the start folder with the proposed file; true when it was confirmed.
    virtual bool RunPanel() = 0;
    // What the confirmed panel holds.
    virtual Core::CCharString GetChosenPath();
    // The folder to start in ("" for the home folder) and the file name to propose.
    void GetStartFolderAndFile(Core::CCharString& folder, Core::CCharString& file) const;

    void* GetPanel() const { return m_panel; }
    // An NSArray of the file types, or null for any file.
    void* GetFileTypes() const { return m_fileTypes; }

private:
    void* m_panel;
    void* m_fileTypes = nullptr; // NSMutableArray, owned
    Core::CCharString m_title;
    Core::CCharString m_initialFolder;
    Core::CCharString m_initialPath;
    Core::CCharString m_defaultExtension;
    // The folder the panel was confirmed with, opened in it again.
    Core::CCharString m_openedFolder;
};

class CFileOpenDialog : public CFileDialog
{
public:
    CFileOpenDialog();
    ~CFileOpenDialog() override;

protected:
    bool RunPanel() override;
};

class CFileSaveDialog : public CFileDialog
{
public:
    CFileSaveDialog();
    ~CFileSaveDialog() override;

protected:
    bool RunPanel() override;
};

// A test seam, since a panel cannot be answered from outside. While scripted, DoModal runs no
// panel: it records the dialog and takes the oldest queued answer, a path (completed like a chosen
// one) or a cancel (a null path, or an empty queue). Main thread only.
struct CFileDialogRun
{
    Core::CCharString title;
    Core::CCharString initialPath;
    Core::CCharString initialFolder;
};
// Turning it off forgets the queued answers and the recorded runs.
void SetFileDialogsScripted(bool scripted);
void QueueFileDialogAnswer(const char* path);
// Every scripted run since the previous call, oldest first; the list is emptied.
std::vector<CFileDialogRun> TakeFileDialogRuns();

} // namespace Dialogs
} // namespace GUI
} // namespace Zelvo
