#pragma once

// Answers the modal alerts and file dialogs an editor opens while nobody watches the display
// (the editor command's --screenshot, --drag and --seconds): every alert as a user who reads it
// and presses OK, every file dialog (an open or save panel) as one who cancels it, so that an
// editor that falls back through alerts and choosers reaches the end of its chain instead of
// waiting for ever. Each answer is noted on the standard error stream with the dialog's title and
// the first line of its text.
//
// While an object lives, a timer of the GUI thread's run loop, firing in the modal-panel mode,
// looks for the application's modal window and ends its modal run with the answer. Main thread
// only; one object at a time.

namespace TesselHost {

class CUnattendedDialogs
{
public:
    CUnattendedDialogs();
    ~CUnattendedDialogs();
    CUnattendedDialogs(const CUnattendedDialogs&) = delete;
    CUnattendedDialogs& operator=(const CUnattendedDialogs&) = delete;

    int AnsweredCount() const;

private:
    void* answerer; // TesselHostDialogAnswerer, owned
};

} // namespace TesselHost
