#pragma once

// The plain links of curves and strings ("CURVE_LINK" and "STRING_LINK" in model files): the
// target receives the source's function or text unchanged and keeps its own copy of it. See
// CaptureObjectLink.h for what every link does.

#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectLink.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CCaptureCurveLink : public TCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                                    TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    explicit CCaptureCurveLink(TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* source = nullptr,
                               TICaptureObject<const Math::IFunction&, IConstCurveInfo>* target = nullptr);
    ~CCaptureCurveLink() override;
};

class CCaptureStringLink : public TCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                                     TICaptureObject<const char*, IConstStringInfo>>
{
public:
    explicit CCaptureStringLink(TIConstCaptureObject<const char*, IConstStringInfo>* source = nullptr,
                                TICaptureObject<const char*, IConstStringInfo>* target = nullptr);
    ~CCaptureStringLink() override;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
