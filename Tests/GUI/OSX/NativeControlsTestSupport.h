#pragma once

// Shared by the tests of the native controls: a check box and a drop-down list that record what
// their events handlers hear, and a listener that logs an event.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/OSX/Buttons.h"

#include <string>
#include <utility>

namespace NativeControlsTest {

using namespace NativeWidgetsTest;
using namespace Zelvo::GUI::Widgets;

class CRecordingCheckBox : public CCheckBoxBase, public IButtonEventsHandler
{
public:
    explicit CRecordingCheckBox(CLog& log) : log(log) {}
    IButtonEventsHandler& GetEventsHandler() override { return *this; }
    void OnClick() override { log.push_back(IsChecked() ? "handler checked" : "handler unchecked"); }

    CLog& log;
};

class CRecordingList : public CDropDownListWidgetBase, public IDropDownListEventsHandler
{
public:
    IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
    void OnBeginSelection() override { log.push_back("begin"); }
    void OnSelection(int index) override { log.push_back("select " + std::to_string(index)); }
    void OnEndSelection() override { log.push_back("end"); }

    CLog log;
};

// Appends a text to the log whenever an event fires.
class CLogger
{
public:
    // The init-capture comes first: GCC's Objective-C++ parser takes a list that starts with a
    // plain capture for the receiver of a message and warns of its commas.
    CLogger(Zelvo::Core::IEventProvider& provider, CLog& log, std::string text)
        : provider(provider), command([text = std::move(text), &log] { log.push_back(text); })
    {
        provider.AddListener(&command);
    }
    ~CLogger() { provider.RemoveListener(&command); }

private:
    Zelvo::Core::IEventProvider& provider;
    CCallCommand command;
};

} // namespace NativeControlsTest
