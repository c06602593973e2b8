/*
 * Wraps std::function objects in the library's function interfaces and hands them to capture
 * objects as values. CCurve and CSurface first give each axis its range and default, then pass
 * SetValue a wrapper that is a temporary and is gone when the statement ends. Clone is the way to
 * get a wrapper that lives longer.
 */
#pragma once

// Curves and surfaces given by plain functions, for the tests of the graphs.

#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/Math/MathInterfaces.h"

#include <functional>

namespace GraphTest {

class CFunction : public Zelvo::Math::IFunction
{
public:
    explicit CFunction(std::function<float(float)> f) : f(std::move(f)) {}
    float Evaluate(float x) const override { return f(x); }
    // The clone is a separate heap object with its own copy of the callable, and whoever receives
    // the raw pointer has to delete it. What a lambda captured by reference is still shared with
    // the original.
    IFunction* Clone() const override { return new CFunction(f); }
    const char* GetTypeID() const override { return "{7E57F00D-0000-4000-8000-0000000042F1}"; }
    // Writing and reading both report failure and leave the stream and the callable alone, so
    // these functions exist in memory only.
    bool Serialize(Zelvo::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(float)> f;
};

class CBinaryFunction : public Zelvo::Math::IBinaryFunction
{
public:
    explicit CBinaryFunction(std::function<float(float, float)> f) : f(std::move(f)) {}
    // An empty std::function is accepted by the constructor and throws std::bad_function_call only
    // here.
    float Evaluate(float x, float y) const override { return f(x, y); }
    IBinaryFunction* Clone() const override { return new CBinaryFunction(f); }
    const char* GetTypeID() const override { return "{7E57F00D-0000-4000-8000-0000000042F2}"; }
    bool Serialize(Zelvo::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(float, float)> f;
};

inline void SetAxis(Zelvo::DataModel::Objects::CParamInfo& axis, float min, float max, float defaultValue)
{
    axis.SetMin(min);
    axis.SetMax(max);
    axis.SetDefault(defaultValue);
}

// A curve of f over x in [xMin, xMax] and y in [yMin, yMax], both defaults at the minimum.
struct CCurve : Zelvo::DataModel::Objects::CCaptureCurve
{
    CCurve(std::function<float(float)> f, float xMin, float xMax, float yMin, float yMax)
    {
        SetAxis(GetCurveInfo().GetXInfo(), xMin, xMax, xMin);
        SetAxis(GetCurveInfo().GetYInfo(), yMin, yMax, yMin);
        SetValue(CFunction(std::move(f)));
    }
};

// A surface of f over [0, 1] on every axis.
struct CSurface : Zelvo::DataModel::Objects::CCaptureSurface
{
    explicit CSurface(std::function<float(float, float)> f)
    {
        SetAxis(GetSurfaceInfo().GetXInfo(), 0.0f, 1.0f, 0.0f);
        SetAxis(GetSurfaceInfo().GetYInfo(), 0.0f, 1.0f, 0.0f);
        SetAxis(GetSurfaceInfo().GetZInfo(), 0.0f, 1.0f, 0.0f);
        SetValue(CBinaryFunction(std::move(f)));
    }
};

} // namespace GraphTest
