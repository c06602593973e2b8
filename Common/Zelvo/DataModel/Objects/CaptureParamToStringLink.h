#pragma once

// Writes the text of a parameter's value into a string object ("PARAM_TO_STRING_LINK" in model
// files). The text is made by the link's formatter, which shows the source's description: by
// default the value as the source's own description formats it, a blank and the unit
// ("{text_value} {unit}"). Its owner restyles it through GetFormatter.
//
// Every change of the formatter (a new source, a new number format or template) rewrites the
// text at once, even while the link is disabled or paused, unless trigger on modify is set.
// See CaptureObjectLink.h for what every link does.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectLink.h"
#include "Zelvo/DataModel/Objects/ParamDataToText.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureParamToStringLink : public TBaseCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                                                TICaptureObject<const char*, IConstStringInfo>>
{
public:
    explicit CCaptureParamToStringLink(TIConstCaptureObject<float, IConstParamInfo>* source = nullptr,
                                       TICaptureObject<const char*, IConstStringInfo>* target = nullptr);
    ~CCaptureParamToStringLink() override;

    CParamDataToText& GetFormatter() { return formatter; }

protected:
    void UpdateTarget() override;
    // Shows the new source's description, or a blank one without a source.
    void OnSourceChanged() override;

private:
    void OnFormatterChanged();

    CParamDataToText formatter;
    Core::TCommand<CCaptureParamToStringLink> formatterListener;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
