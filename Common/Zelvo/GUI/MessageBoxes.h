#pragma once

// Alert boxes that tell the user about the outcome of an operation (a skin that failed to load, a
// preset that could not be saved), in critical, warning or informational style.
//
// This form has no window: it writes each box to the standard error stream and keeps it in a list
// that TakeShownMessageBoxes hands out, and returns at once. The native toolkit replaces this file
// with application-modal alerts that return when the user closes them. Any thread may call it.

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

// parent (a native view or window) is not used: the boxes are modal for the whole application.
// A null text or title shows as "".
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

} // namespace GUI
} // namespace Zelvo
