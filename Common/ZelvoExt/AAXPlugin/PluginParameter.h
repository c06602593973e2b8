#pragma once

// The host's side of one plug-in parameter: an AAX parameter with a linear taper from the
// parameter's minimum to its maximum, a display delegate that shows values with the parameter's
// own formatter and reads a typed value as the editor's value dialog does, and a step count by the
// parameter's kind (2 for booleans and triggers, one per whole number an integer's range reaches,
// 1024 for floats). Switches and stepped parameters show the step every reader takes them for
// (DataModel/Objects/ParamSteps.h). Every value the host delivers also reaches the parameter's
// adapter (PluginParamAdapter.h), which passes it on to the framework.
//
// The parameter manager of the instance owns the parameter. The instance destroys the adapters
// before the manager, so the parameter never reaches its adapter once the instance is going.

#include "ZelvoExt/AAXPlugin/PluginParamAdapter.h"

#include "AAX/Parameter.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

#include <memory>

namespace ZelvoExt {
namespace AAXPlugin {

// Shows values through a parameter's value-to-text formatter and reads typed values back.
class CAAXPluginDisplayDelegate : public AAX_IDisplayDelegate<float>
{
public:
    // Keeps a copy of the description (its formatter cloned); null for none: values then show as
    // an empty text, and no text reads.
    explicit CAAXPluginDisplayDelegate(const Zelvo::DataModel::Objects::IConstParamInfo* info);

    AAX_IDisplayDelegate<float>* Clone() const override;
    // True; nothing written without a description or a text to write to. A stepped value shows
    // its step ("On" for a switch at 0.5).
    bool ValueToString(float value, AAX_CString* valueString) const override;
    // The same, cut to maxNumChars characters (the framework's texts have 8-bit characters).
    bool ValueToString(float value, int32_t maxNumChars, AAX_CString* valueString) const override;
    // The text as the editor's value dialog reads it (DataModel/Objects/ParamTextToValue.h): a
    // number, perhaps followed by the unit the editor shows, within the parameter's range ("-6",
    // "-6 dB" for a gain); false, and value untouched, for anything else.
    bool StringToValue(const AAX_CString& valueString, float* value) const override;

private:
    bool Format(float value, int32_t maxNumChars, AAX_CString* valueString) const;

    std::unique_ptr<Zelvo::DataModel::Objects::CParamInfo> info;
};

// The host's step count of a parameter description.
int32_t StepCountOfParameter(const Zelvo::DataModel::Objects::IConstParamInfo& info);

class CAAXPluginParameter : public AAX_CParameter<float>
{
public:
    // Over an adapter whose description and identifier are set; named namePrefix followed by the
    // description's name ("OUT:" for output values). Tells the adapter it is its host parameter.
    CAAXPluginParameter(CAAXPluginParamAdapter& adapter, const char* namePrefix);

    // The base's store, then the adapter hears of the value.
    void UpdateNormalizedValue(double normalizedValue) override;

private:
    CAAXPluginParamAdapter& adapter;
};

} // namespace AAXPlugin
} // namespace ZelvoExt
