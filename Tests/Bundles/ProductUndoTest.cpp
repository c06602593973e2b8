// Each variant's undo history over its own plug-in model, as the editor uses it: a snapshot at the
// end of each of the user's edits, Undo and Redo. The model's exclusive-solo group answers a solo
// on its own thread, up to a tick later; a step still holds the user's action with all the model
// made of it, and Undo and Redo take the steps back and replay them one at a time, in order.

#include "Bundles/ProductSkinTestSupport.h"

#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ProductUndoTests {

namespace {

using namespace ProductSkinTest;

// A host parameter as the host adapter keeps one: what it is given is limited to its range (the
// group's -1 switches a solo off), and a write of what it holds changes and announces nothing.
class CLimitingHostParam : public PluginTest::CHostParam
{
public:
    using PluginTest::CHostParam::CHostParam;

    void SetValue(float value) override
    {
        const float limited = std::min(std::max(value, GetInfo().GetMin()), GetInfo().GetMax());
        if (limited != GetValue())
            PluginTest::CHostParam::SetValue(limited);
    }
};

// A variant's instance with the host's parameters as the adapter keeps them, and the editor's side
// of the history.
class CEditedInstance
{
public:
    explicit CEditedInstance(const CVariant& variant) : instance(variant), internals(instance.internals)
    {
        // The history the editor is handed.
        history = internals.GetGUIConnections().GetHistory();
        for (int band = 1; band <= 3; ++band)
            solos.push_back(IndexOf("B" + std::to_string(band) + " Solo"));
        // The editor's first snapshot, as it opens: the base the first undo returns to.
        history->UpdateState();
    }

    bool Assembled(std::string& error) const
    {
        error = instance.assemblyError;
        return instance.assembled;
    }
    bool HasModel() { return internals.GetPluginModel().GetModel() != nullptr; }

    // A click on band's Solo (1 to 3) as the editor makes one: one gesture on the host's
    // parameter, the snapshot at its end. The user's next action comes after the model's tick,
    // which has answered it by then.
    void ClickSolo(int band)
    {
        Zelvo::Audio::Plugin::IPluginInputParam& solo = instance.params.GetAt(solos[static_cast<size_t>(band - 1)]);
        solo.BeginCapture();
        solo.SetValue(solo.GetValue() > 0.5f ? 0.0f : 1.0f);
        solo.EndCapture();
        history->SaveState();
        LetTheModelAnswer();
    }

    // A click on the Exclusive Solo switch: the editor writes the model's setting on the model's
    // thread and waits for it, then takes the snapshot.
    void ClickExclusiveSolo()
    {
        ZelvoTest::CFunctionCommand toggle([this] {
            Zelvo::SkinEngine::IParamObject* exclusive = ExclusiveSolo();
            exclusive->SetValue(exclusive->GetValue() > 0.5f ? 0.0f : 1.0f);
        });
        internals.GetPluginModel().GetThread()->InvokeSync(&toggle, false);
        history->SaveState();
        LetTheModelAnswer();
    }

    // A factory preset chosen from the editor's menu: applied, then the snapshot.
    void ChooseFactoryPreset(const std::string& name)
    {
        Zelvo::Containers::IVector<Zelvo::Audio::Plugin::IPreset>& presets = internals.GetPresets();
        for (int i = 0; i < presets.GetCount(); ++i)
            if (name == presets.GetAt(i).GetName())
            {
                presets.GetAt(i).Apply();
                history->SaveState();
                LetTheModelAnswer();
                return;
            }
        ADD_FAILURE() << "no factory preset " << name;
    }

    bool CanUndo() const { return history->CanUndo(); }
    bool CanRedo() const { return history->CanRedo(); }
    std::string ProgramName() const { return internals.GetProgramName(); }

    void Undo()
    {
        history->Undo();
        LetTheModelAnswer();
    }
    // An undo followed at once by the user's next action, before the model's tick.
    void UndoAndActAtOnce() { history->Undo(); }
    void Redo()
    {
        history->Redo();
        LetTheModelAnswer();
    }

    // "E" or "-" for Exclusive Solo, then 1 or 0 for the Solo of bands 1 to 3: "E010".
    std::string State()
    {
        float exclusive = -1.0f;
        ZelvoTest::CFunctionCommand read([&] { exclusive = ExclusiveSolo()->GetValue(); });
        internals.GetPluginModel().GetThread()->InvokeSync(&read, false);
        std::string state = exclusive > 0.5f ? "E" : "-";
        for (int index : solos)
            state += instance.params.GetAt(index).GetValue() > 0.5f ? '1' : '0';
        return state;
    }

private:
    // What the user's pace gives the model: its tick has taken in the changes and answered them.
    void LetTheModelAnswer() { internals.GetPluginModel().CatchUp(); }

    Zelvo::SkinEngine::IParamObject* ExclusiveSolo()
    {
        return Zelvo::SkinEngine::GetParameterObject(internals.GetPluginModel().GetModel()->GetObjects(),
                                                     "exclusive_solo", false);
    }

    int IndexOf(const std::string& name)
    {
        const auto& infos = internals.GetInputParamsInfo();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (name == infos.GetAt(i).GetName())
                return i;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }

    TProductInstance<PluginTest::THostParams<CLimitingHostParam>> instance;
    Zelvo::Audio::Plugin::CAudioPluginInternalsBase& internals;
    Zelvo::Serialization::IHistoryManager* history = nullptr;
    std::vector<int> solos;
};

// One user action or history step, and the state it leaves.
struct SStep
{
    enum EAction
    {
        eSolo1,
        eSolo2,
        eSolo3,
        eExclusive,
        eUndo,
        eRedo
    } action;
    const char* state;
};

const char* Name(SStep::EAction action)
{
    static const char* const names[] = {"solo B1", "solo B2", "solo B3", "Exclusive Solo", "undo", "redo"};
    return names[action];
}

void Play(CEditedInstance& instance, const std::vector<SStep>& steps)
{
    int number = 0;
    for (const SStep& step : steps)
    {
        switch (step.action)
        {
        case SStep::eSolo1:
        case SStep::eSolo2:
        case SStep::eSolo3:
            instance.ClickSolo(step.action - SStep::eSolo1 + 1);
            break;
        case SStep::eExclusive:
            instance.ClickExclusiveSolo();
            break;
        case SStep::eUndo:
            instance.Undo();
            break;
        case SStep::eRedo:
            instance.Redo();
            break;
        }
        ++number;
        EXPECT_EQ(step.state, instance.State()) << "step " << number << ", " << Name(step.action);
    }
}

class ProductUndoTest : public ::testing::TestWithParam<CVariant>
{
protected:
    // A fresh instance of the variant whose model has loaded, as the editor opens on it.
    void SetUp() override
    {
        instance = std::make_unique<CEditedInstance>(GetParam());
        std::string error;
        ASSERT_TRUE(instance->Assembled(error)) << error;
        ASSERT_TRUE(instance->HasModel());
    }

    std::unique_ptr<CEditedInstance> instance;
};

// Each solo of the group is one step, with the solo it released: Undo brings back the band
// soloed before, one at a time, down to none, and Redo replays them.
TEST_P(ProductUndoTest, EachSoloOfTheExclusiveGroupIsOneStep)
{
    Play(*instance, {
                        {SStep::eExclusive, "E000"},
                        {SStep::eSolo1, "E100"},
                        {SStep::eSolo2, "E010"},
                        {SStep::eSolo3, "E001"},
                        {SStep::eUndo, "E010"},
                        {SStep::eUndo, "E100"},
                        {SStep::eUndo, "E000"},
                        {SStep::eUndo, "-000"},
                        {SStep::eUndo, "-000"},
                        {SStep::eRedo, "E000"},
                        {SStep::eRedo, "E100"},
                        {SStep::eRedo, "E010"},
                        {SStep::eRedo, "E001"},
                        {SStep::eRedo, "E001"},
                    });
}

// The Exclusive Solo switch is a step of its own between the solos: undone, it leaves the solos
// as they were; the solo before it comes back with the next undo.
TEST_P(ProductUndoTest, TheExclusiveSoloSwitchIsAStepOfItsOwnBetweenTheSolos)
{
    Play(*instance, {
                        {SStep::eExclusive, "E000"},
                        {SStep::eSolo1, "E100"},
                        {SStep::eSolo2, "E010"},
                        {SStep::eExclusive, "-010"},
                        {SStep::eSolo3, "-011"},
                        {SStep::eUndo, "-010"},
                        {SStep::eUndo, "E010"},
                        {SStep::eUndo, "E100"},
                        {SStep::eUndo, "E000"},
                        {SStep::eUndo, "-000"},
                        {SStep::eRedo, "E000"},
                        {SStep::eRedo, "E100"},
                        {SStep::eRedo, "E010"},
                        {SStep::eRedo, "-010"},
                        {SStep::eRedo, "-011"},
                    });
}

// The state an undo restores is answered by the model before the undo returns: a solo right after
// it, before the model's tick, is one step on that state, and its undo returns to it exactly.
TEST_P(ProductUndoTest, ASoloRightAfterAnUndoIsOneStepOnTheRestoredState)
{
    Play(*instance, {{SStep::eExclusive, "E000"}, {SStep::eSolo1, "E100"}, {SStep::eSolo2, "E010"}});
    instance->UndoAndActAtOnce();
    Play(*instance, {
                        {SStep::eSolo3, "E001"},
                        {SStep::eUndo, "E100"},
                        {SStep::eUndo, "E000"},
                        {SStep::eRedo, "E100"},
                        {SStep::eRedo, "E001"},
                    });
    EXPECT_FALSE(instance->CanRedo());
}

// "Neutral" on a fresh instance sets nothing the instance does not hold already: it brings its
// name, which is no step of its own, so the step undone before it can still be redone. One that
// changes something is a step.
TEST_P(ProductUndoTest, AFactoryPresetThatChangesNothingAddsNoStep)
{
    instance->ChooseFactoryPreset("Neutral");
    EXPECT_FALSE(instance->CanUndo());
    EXPECT_EQ("Neutral", instance->ProgramName());

    Play(*instance, {{SStep::eSolo1, "-100"}, {SStep::eUndo, "-000"}});
    instance->ChooseFactoryPreset("Neutral");
    EXPECT_FALSE(instance->CanUndo());
    ASSERT_TRUE(instance->CanRedo());
    Play(*instance, {{SStep::eRedo, "-100"}});

    instance->ChooseFactoryPreset("Neutral");
    EXPECT_EQ("-000", instance->State());
    Play(*instance, {{SStep::eUndo, "-100"}});
}

INSTANTIATE_TEST_SUITE_P(Variants, ProductUndoTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<CVariant>& info) { return std::string(info.param.name); });

} // namespace

} // namespace ProductUndoTests
