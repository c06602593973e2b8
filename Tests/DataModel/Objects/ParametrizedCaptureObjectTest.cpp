/*
 * Checks captured parameters and curves whose value is a formula over other parameters and curves.
 * Sources are bound to names in the formula; a change in a source recomputes the result and raises
 * one change event. Begin and end of user gestures are merged across the sources by counting. The
 * tests watch this through CCounter, and also cover replaced bindings, Disconnect, formulas that
 * refer to each other, and memory use.
 */
#include "Support/CountedAllocations.h"

#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ParametrizedCaptureObjectTests {

using namespace Zelvo::DataModel::Objects;
using Zelvo::SkinEngine::CFormulaFactory;

namespace {

// Counts how often an event fires. It registers its own address and removes it on destruction, so
// it must be destroyed before the object that owns the event; the tests declare it after that
// object.
class CCounter : public Zelvo::Core::ICommand
{
public:
    explicit CCounter(Zelvo::Core::IEventProvider& event) : event(event) { event.AddListener(this); }
    ~CCounter() override { event.RemoveListener(this); }
    void Execute() override { ++count; }
    // Returns the count and resets it, so each check covers only what happened since the last one.
    int Take()
    {
        const int taken = count;
        count = 0;
        return taken;
    }

private:
    Zelvo::Core::IEventProvider& event;
    int count = 0;
};

std::unique_ptr<CParametrizedCaptureParam> NewParam(const char* formula)
{
    return std::unique_ptr<CParametrizedCaptureParam>(
        new CParametrizedCaptureParam(CFormulaFactory().CreateParametrizedConstantFromFormula(formula)));
}

// The range is set before the value, so the value meets -100..100 and not the range the parameter
// starts with.
void Set(CCaptureParam& param, float value)
{
    param.GetParamInfo().SetMin(-100.0f);
    param.GetParamInfo().SetMax(100.0f);
    param.SetValue(value);
}

} // namespace

TEST(ParametrizedCaptureObjectTest, FollowsItsSourcesWithOneNotificationPerChange)
{
    CCaptureParam a;
    CCaptureParam b;
    Set(a, 3.0f);
    Set(b, 1.0f);
    std::unique_ptr<CParametrizedCaptureParam> formula = NewParam("a*2+b");
    CCounter changes(formula->GetValueChangedEvent());
    formula->ConnectConstantParameter("a", a);
    // Binding alone brings in the source's current value, so it notifies without any SetValue.
    EXPECT_EQ(1, changes.Take());
    formula->ConnectParamSource("b", &b);
    EXPECT_EQ(1, changes.Take());
    // 3 * 2 + 1 = 7; once a becomes 4, the result is 9.
    EXPECT_FLOAT_EQ(7.0f, formula->GetValue());
    a.SetValue(4.0f);
    EXPECT_EQ(1, changes.Take());
    EXPECT_FLOAT_EQ(9.0f, formula->GetValue());

    // A name the formula lacks is bound but writes nothing; a null source is ignored.
    CCaptureParam other;
    formula->ConnectConstantParameter("c", other);
    formula->ConnectParamSource("a", nullptr);
    EXPECT_EQ(0, changes.Take());

    // Replacing a binding: the old source no longer counts.
    CCaptureParam replacement;
    Set(replacement, 10.0f);
    formula->ConnectConstantParameter("a", replacement);
    EXPECT_EQ(1, changes.Take());
    // The new source counts at once: 10 * 2 + 1 = 21.
    EXPECT_FLOAT_EQ(21.0f, formula->GetValue());
    a.SetValue(5.0f);
    EXPECT_EQ(0, changes.Take());

    // Disconnected, it keeps its value and hears nothing.
    formula->Disconnect();
    replacement.SetValue(0.0f);
    EXPECT_EQ(0, changes.Take());
    EXPECT_FLOAT_EQ(21.0f, formula->GetValue());

    // A name without a source counts as 0, so "a+1" gives 1.
    EXPECT_FLOAT_EQ(1.0f, NewParam("a+1")->GetValue());
}

TEST(ParametrizedCaptureObjectTest, MergesGesturesAndIgnoresEndsItNeverSawBegin)
{
    CCaptureParam a;
    CCaptureParam b;
    std::unique_ptr<CParametrizedCaptureParam> formula = NewParam("a+b");
    CCounter begins(formula->GetBeginCaptureEvent());
    CCounter ends(formula->GetEndCaptureEvent());

    // b is in a gesture when it is bound: its end is not counted, and later gestures still are.
    b.BeginCapture();
    formula->ConnectConstantParameter("a", a);
    formula->ConnectConstantParameter("b", b);
    b.EndCapture();
    EXPECT_EQ(0, begins.Take() + ends.Take());
    b.BeginCapture();
    EXPECT_EQ(1, begins.Take());
    b.EndCapture();
    EXPECT_EQ(1, ends.Take());

    // Overlapping gestures of two sources give one begin and one end.
    a.BeginCapture();
    b.BeginCapture();
    a.EndCapture();
    EXPECT_EQ(1, begins.Take());
    EXPECT_EQ(0, ends.Take());
    // b is still in its gesture, yet IsCaptured stays false: gestures of the sources are passed on
    // as events and do not make the formula itself captured.
    EXPECT_FALSE(formula->IsCaptured());
    b.EndCapture();
    EXPECT_EQ(1, ends.Take());

    // A binding replaced in mid-gesture takes its share with it.
    a.BeginCapture();
    EXPECT_EQ(1, begins.Take());
    CCaptureParam c;
    formula->ConnectConstantParameter("a", c);
    // a held the only open gesture, so removing its binding closes the merged one at once. Its own
    // end, further down, must not be counted a second time.
    EXPECT_EQ(1, ends.Take());
    a.EndCapture();
    EXPECT_EQ(0, ends.Take());
    EXPECT_EQ(0, formula->GetCaptureCount());

    // Disconnect in mid-gesture notifies nothing.
    b.BeginCapture();
    EXPECT_EQ(1, begins.Take());
    formula->Disconnect();
    b.EndCapture();
    EXPECT_EQ(0, ends.Take());
    // Disconnect clears the count without an end event, so b ending its gesture afterwards has no
    // effect.
    EXPECT_EQ(0, formula->GetCaptureCount());
}

TEST(ParametrizedCaptureObjectTest, FormulasThatNameEachOtherEnd)
{
    std::unique_ptr<CParametrizedCaptureParam> a = NewParam("b+1");
    std::unique_ptr<CParametrizedCaptureParam> b = NewParam("a+1");
    CCounter changes(a->GetValueChangedEvent());
    a->ConnectConstantParameter("b", *b);
    b->ConnectConstantParameter("a", *a);
    // How often the loop goes round is left open; what matters is that the binding calls return
    // and a was told of a change.
    EXPECT_GE(changes.Take(), 1);
    // As the model does: each is cut loose before either goes.
    a->Disconnect();
    b->Disconnect();

    std::unique_ptr<CParametrizedCaptureParam> self = NewParam("self+1");
    // The shortest loop: the formula is its own source. The binding has to return, and the value
    // may not run off to infinity.
    self->ConnectConstantParameter("self", *self);
    EXPECT_TRUE(std::isfinite(self->GetValue()));
    self->Disconnect();
}

TEST(ParametrizedCaptureObjectTest, CurvesFollowParametersAndCurves)
{
    CCaptureParam gain;
    Set(gain, 0.25f);
    CCaptureCurve shape;
    // x is the variable of the curve; gain and shape are names to be bound, one to a parameter and
    // one to another curve.
    std::unique_ptr<CParametrizedCaptureCurve> curve(
        new CParametrizedCaptureCurve(CFormulaFactory().CreateParametrizedFunctionFromFormula("gain*x+shape(x)", "x")));
    shape.SetValue(Zelvo::Math::CConstantFunction(1.0f));
    curve->ConnectConstantParameter("gain", gain);
    curve->ConnectCurveSource("shape", &shape);
    // At x = 2 this is 0.25 * 2 + 1 = 1.5, and 0.75 * 2 + 1 = 2.5 after the gain changes.
    EXPECT_FLOAT_EQ(1.5f, curve->GetValue().Evaluate(2.0f));
    gain.SetValue(0.75f);
    EXPECT_FLOAT_EQ(2.5f, curve->GetValue().Evaluate(2.0f));
}

TEST(ParametrizedCaptureObjectTest, AConstantParameterChangeAllocatesNothing)
{
    CCaptureParam a;
    Set(a, 1.0f);
    std::unique_ptr<CParametrizedCaptureParam> formula = NewParam("a*2");
    formula->ConnectConstantParameter("a", a);
    CCounter changes(formula->GetValueChangedEvent());
    // Read after all binding and listening is done, so only the two SetValue calls are measured.
    // The listener merely raises an int and allocates nothing itself.
    const long before = Support::CountedAllocations();
    a.SetValue(2.0f);
    a.SetValue(3.0f);
    EXPECT_EQ(before, Support::CountedAllocations());
    // Shows that both changes really went through the formula; otherwise an unchanged allocation
    // count would prove nothing.
    EXPECT_EQ(2, changes.Take());
    EXPECT_FLOAT_EQ(6.0f, formula->GetValue());
}

} // namespace ParametrizedCaptureObjectTests
