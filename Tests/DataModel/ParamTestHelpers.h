#pragma once

// Parameters for the tests of links, proxies and view models: a stand-alone capture parameter
// with its kind, range and value given at once, and one that also counts the calls of its
// writing operations (whether or not they change anything) from the end of its construction.

#include "Zelvo/DataModel/Objects/CaptureParam.h"

class CTestParam : public Zelvo::DataModel::Objects::CCaptureParam
{
public:
    CTestParam(int type, float min, float max, float value)
    {
        GetParamInfo().SetType(type);
        GetParamInfo().SetMin(min);
        GetParamInfo().SetMax(max);
        SetValue(value);
        setCalls = 0;
    }
    // A float parameter.
    CTestParam(float min, float max, float value) : CTestParam(Zelvo::DataModel::Objects::eParamTypeFloat, min, max, value) {}

    void SetValue(float value) override
    {
        ++setCalls;
        CCaptureParam::SetValue(value);
    }
    void BeginCapture() override
    {
        ++beginCalls;
        CCaptureParam::BeginCapture();
    }
    void EndCapture() override
    {
        ++endCalls;
        CCaptureParam::EndCapture();
    }

    int setCalls = 0;
    int beginCalls = 0;
    int endCalls = 0;
};
