#pragma once

// The multiple links of curves and strings ("CURVE_MULTI_LINK" and "STRING_MULTI_LINK" in model
// files). See MultipleCaptureObjectLink.h for the rules every multiple link follows.
//
// CMultipleCaptureCurveLink gives each target the sources' functions combined by a functions
// operation (a sum at first; a difference, product or division when set): the target keeps its
// own copy. With no source the targets get the operation of no function, 0 everywhere. A target
// that is also the changed source is not written.
//
// CMultipleCaptureStringLink gives every target, a source among them, the sources' texts joined
// by the separator (empty at first); with no source, the empty text.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/MultipleCaptureObjectLink.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/Math/FunctionsAggregates.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CMultipleCaptureCurveLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                        TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TISource;
    typedef TICaptureObject<const Math::IFunction&, IConstCurveInfo> TITarget;
    typedef Math::TNFunctionsAggregate<Math::IFunction> TIOperation;

    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // Keeps an empty copy of operation, which the caller keeps (it may be the link's own).
    void SetOperation(const TIOperation& operation);
    // Empty between updates.
    const TIOperation& GetOperation() const { return *operation; }

protected:
    void Update(TISource* changed) override;

private:
    TIOperation* operation;
};

class CMultipleCaptureStringLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                        TICaptureObject<const char*, IConstStringInfo>>
{
public:
    typedef TIConstCaptureObject<const char*, IConstStringInfo> TISource;
    typedef TICaptureObject<const char*, IConstStringInfo> TITarget;

    CMultipleCaptureStringLink();
    ~CMultipleCaptureStringLink() override;

    // Null counts as the empty text.
    void SetSeparator(const char* separator);
    const char* GetSeparator() const { return separator.GetString(); }

protected:
    void Update(TISource* changed) override;

private:
    Core::CCharString separator;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
