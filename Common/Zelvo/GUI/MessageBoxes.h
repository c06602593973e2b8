#pragma once

// Alert boxes that tell the user about the outcome of an operation (a skin that failed to load, a
// preset that could not be saved), in critical, warning or informational style.
//
// Every box is written to the standard error stream and kept in a list that TakeShownMessageBoxes
// hands out. A platform layer that links in registers a presenter at load, which shows the box to
// the user: on the main thread as an application-modal alert that returns when the user closes
// it; from any other thread posted to the main thread, returning at once. Without a presenter,
// without a display, or when SetMessageBoxesRecordOnly says so (tests), boxes are only recorded;
// so are boxes of the main thread while the platform refuses loops (a caller waits for that
// thread and no user may keep it waiting).
// Any thread may call these.

#include "Zelvo/Core/CharString.h"

#include <vector>

namespace Zelvo {
namespace GUI {

// The alert styles of the native toolkit.
enum EMessageBoxStyle
{
    eWarningBoxStyle = 0,
    eInfoBoxStyle = 1,
    eErrorBoxStyle = 2
};

// parent: the native view or window the box is about, or null. A box shown on the main thread
// stays above that window, which takes the keyboard back once the box has closed (the box is modal
// for the whole application all the same). A null text or title shows as "".
void ShowErrorBox(void* parent, const char* text, const char* title);
void ShowWarningBox(void* parent, const char* text, const char* title);
void ShowInfoBox(void* parent, const char* text, const char* title);

struct CShownMessageBox
{
    EMessageBoxStyle style;
    Core::CCharString title;
    Core::CCharString text;
};

// Every box shown since the previous call, oldest first; the list is emptied.
std::vector<CShownMessageBox> TakeShownMessageBoxes();

// Shows a box to the user; registered at load by the platform layer, living as long as the module.
class IMessageBoxPresenter
{
public:
    // parent: ShowErrorBox's, to be used on the main thread only (it may be gone by the time a
    // box of another thread is shown).
    virtual void Present(EMessageBoxStyle style, const char* text, const char* title, void* parent) = 0;
    virtual ~IMessageBoxPresenter() {}
};

// Null takes the presenter away (boxes are then only recorded).
void SetMessageBoxPresenter(IMessageBoxPresenter* presenter);
// With true, boxes are recorded and written to stderr but not presented.
void SetMessageBoxesRecordOnly(bool recordOnly);

// While an object lives, the boxes its thread shows are recorded and written to stderr but not
// presented: for an owner that may no longer ask its user anything (it is being closed), whatever
// code it calls. Objects nest.
class CUnpresentedMessageBoxes
{
public:
    CUnpresentedMessageBoxes();
    ~CUnpresentedMessageBoxes();
    CUnpresentedMessageBoxes(const CUnpresentedMessageBoxes&) = delete;
    CUnpresentedMessageBoxes& operator=(const CUnpresentedMessageBoxes&) = delete;
};

} // namespace GUI
} // namespace Zelvo
