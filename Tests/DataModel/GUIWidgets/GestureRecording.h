#pragma once

// A parameter and a string that write down, in order, every gesture notification they give and
// every value they are handed: "begin set:2.5 end" (numbers as streams print them, texts as they come). A begin
// while captured and an end while not captured notify nothing and so write nothing.

#include "Zelvo/DataModel/Objects/CaptureString.h"

#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"

#include <locale>
#include <sstream>
#include <string>

class CGestureLog
{
public:
    void Watch(Zelvo::Core::IEventProvider& begin, Zelvo::Core::IEventProvider& end)
    {
        recorder.Listen(begin, "begin", [this] { Flush(); });
        recorder.Listen(end, "end", [this] { Flush(); });
    }
    void Write(const std::string& text) { log += "set:" + text + " "; }

    // What happened since the last call, without the trailing blank.
    std::string Take()
    {
        Flush();
        std::string taken;
        taken.swap(log);
        if (!taken.empty())
            taken.pop_back();
        return taken;
    }

private:
    void Flush() { log += recorder.Take(); }

    CEventRecorder recorder;
    std::string log;
};

class CRecordingParam : public CTestParam
{
public:
    CRecordingParam(int type, float min, float max, float value, const char* name = "Gain", const char* unit = "dB")
        : CTestParam(type, min, max, value)
    {
        GetParamInfo().SetName(name);
        GetParamInfo().SetUnit(unit);
        gestures.Watch(GetBeginCaptureEvent(), GetEndCaptureEvent());
    }

    void SetValue(float value) override
    {
        // Whatever locale the test has set.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << value;
        gestures.Write(text.str());
        CTestParam::SetValue(value);
    }
    std::string Take() { return gestures.Take(); }

private:
    CGestureLog gestures;
};

class CRecordingString : public Zelvo::DataModel::Objects::CCaptureString
{
public:
    explicit CRecordingString(const char* name = "Preset name", const char* defaultText = "")
    {
        GetStringInfo().SetName(name);
        GetStringInfo().SetDefault(defaultText);
        gestures.Watch(GetBeginCaptureEvent(), GetEndCaptureEvent());
    }

    void SetValue(const char* text) override
    {
        gestures.Write(text != nullptr ? text : "(null)");
        CCaptureString::SetValue(text);
    }
    std::string Take() { return gestures.Take(); }

private:
    CGestureLog gestures;
};
