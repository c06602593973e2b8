#pragma once

// Native single-line fields that type a value of the model:
// - CGUISysParamTextEditBox types a parameter through its own parameter text control: the field
//   shows the formatted value, and what is typed is read as the number at its start (classic
//   locale, held to the range; text without a finite number writes nothing) when editing ends.
//   Committing on every keystroke is off by default, because it would write every prefix of
//   what is typed ("-", "-1" ...) to the parameter and so to the host's automation;
// - CGUISysStringEditBox types a string, by default on every keystroke.
// Either way one edit is one gesture on the parameter or the string, and after each commit the
// field shows the formatted current value. The creator reaches the embedded control to connect
// it by id and to style the formatter. Main thread only. The header is plain C++.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/DataModel/Controls/StringViewer.h"
#include "Zelvo/GUI/OSX/TextEditBox.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
    // The parameter is not owned and outlives the box.
    explicit CGUISysParamTextEditBox(Controls::TICaptureParam& param);

    Controls::CParamTextControl& GetTextControl() { return held; }
};

class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl>, public GUI::Widgets::CTextEditBoxBase
{
public:
    // The string is not owned and outlives the box.
    explicit CGUISysStringEditBox(Controls::TICaptureString& string);

    Controls::CStringControl& GetStringControl() { return held; }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
