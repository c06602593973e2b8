/*
 * Defines the constructors and destructors of the two links, which add no behaviour of their own:
 * both ends go straight to the base template, and either may be null, as they are by default.
 */
#include "Zelvo/DataModel/Objects/CaptureObjectLinks.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CCaptureCurveLink::CCaptureCurveLink(TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* source,
                                     TICaptureObject<const Math::IFunction&, IConstCurveInfo>* target)
    : TCaptureObjectLink(source, target)
{
}

CCaptureCurveLink::~CCaptureCurveLink() = default;

CCaptureStringLink::CCaptureStringLink(TIConstCaptureObject<const char*, IConstStringInfo>* source,
                                       TICaptureObject<const char*, IConstStringInfo>* target)
    : TCaptureObjectLink(source, target)
{
}

CCaptureStringLink::~CCaptureStringLink() = default;

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
