#pragma once

// Capture values and capture objects: the unit of exchange between the DSP side, the plug-in
// layer, the skin model and the widgets. A capture value is an observable value (Core's
// TIConstValue / TIValue) that also carries an edit-gesture state (IConstCapture / ICapture): a
// control calls BeginCapture when the user takes hold of a widget and EndCapture when the
// gesture ends, and links, proxies and wrappers pass both on. A capture object also has a
// description, its info: a parameter, curve, surface or string description.
//
// Every base relation is virtual, so an object implementing TICaptureObject can be handed out
// as any narrower interface without ambiguity. Capture state and value are independent: setting
// a value never changes the capture state and capturing never changes the value. Objects belong
// to one thread and notify synchronously on it; values cross threads only through proxies.
//
// The instances in use:
//   float                   with Objects::IConstParamInfo   a parameter value
//   const IFunction&        with Objects::IConstCurveInfo   a curve
//   const IBinaryFunction&  with Objects::IConstSurfaceInfo a surface
//   const char*             with Objects::IConstStringInfo  a text
//
// The capture-object factories hand out copies of the value (CreateValue) instead of the value
// itself, for readers on other threads that take a copy when a change was announced.

#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/DataModel/ObjectInfo.h"

namespace Zelvo {
namespace DataModel {

// The description of an object, in the two forms every holder of a description offers: the
// const form for reading, the non-const form for subscribing to its info-changed event. Both
// return the same record. GetObjectInfo sees it as a plain object description.
template <class Info>
class TIInfoProvider
{
public:
    virtual const Info& GetInfo() const = 0;
    virtual Info& GetInfo() = 0;
    virtual ~TIInfoProvider() {}

    const IConstObjectInfo& GetObjectInfo() const { return GetInfo(); }
    IConstObjectInfo& GetObjectInfo() { return GetInfo(); }
};

template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture
{
};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture
{
};

template <class T, class Info>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T>, public virtual TIInfoProvider<Info>
{
};

template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T>
{
};

template <class T, class Info>
class TIConstCaptureObjectFactory : public virtual Core::TIConstValueFactory<T>,
                                    public virtual Core::IConstCapture,
                                    public virtual TIInfoProvider<Info>
{
};

template <class T, class Info>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, Info>,
                               public virtual Core::TIValueFactory<T>,
                               public virtual Core::ICapture
{
};

} // namespace DataModel
} // namespace Zelvo
