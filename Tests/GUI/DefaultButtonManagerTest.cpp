/*
 * Checks how the manager moves the default state between buttons, follows their focus events and
 * copes with buttons that die first. The fake buttons write each SetDefault call to a shared log,
 * so a test sees both who was told and in which order. Tests clear the log after the setup steps
 * to compare only the calls of the step under test.
 */
#include "Zelvo/GUI/DefaultButtonManager.h"
#include "Zelvo/GUI/IButton.h"

#include "GUI/GUITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DefaultButtonManagerTests {

using namespace GUITest;
using Zelvo::GUI::CDefaultButtonManager;

namespace {

// Records what it is told, in one log shared by the buttons of a test.
class CFakeButton : public CTestWidget, public Zelvo::GUI::IButton
{
public:
    CFakeButton(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}

    void SetDefault(bool isDefault) override { m_log.push_back(m_name + (isDefault ? " true" : " false")); }
    void Click() override {}

private:
    std::string m_name;
    // Held by reference, so the log must be declared before the buttons and outlive them.
    std::vector<std::string>& m_log;
};

} // namespace

TEST(DefaultButtonManagerTest, MovesTheDefaultAndTellsBothButtons)
{
    std::vector<std::string> log;
    CFakeButton ok("ok", log), cancel("cancel", log);
    CDefaultButtonManager manager;

    manager.SetDefaultButton(&ok);
    manager.SetDefaultButton(&cancel);
    // The old default is told false before the new one is told true, even when both are the same
    // button.
    manager.SetDefaultButton(&cancel); // again: false, then true, on itself
    EXPECT_EQ((std::vector<std::string>{"ok true", "ok false", "cancel true", "cancel false", "cancel true"}), log);
    EXPECT_EQ(&cancel, manager.GetDefaultButton());

    log.clear();
    manager.SetDefaultButton(nullptr); // forgets, tells nobody
    EXPECT_EQ(nullptr, manager.GetDefaultButton());
    EXPECT_TRUE(log.empty());
}

TEST(DefaultButtonManagerTest, AFocusChangeMakesAWatchedButtonTheDefaultOnce)
{
    std::vector<std::string> log;
    CFakeButton ok("ok", log), cancel("cancel", log);
    CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    // A second registration of the same button would show below as extra entries after a single
    // notification.
    manager.SetDefaultButton(&ok); // watched once only
    manager.SetDefaultButton(&cancel);
    log.clear();

    ok.GetFocusChangedEvent().Notify();
    EXPECT_EQ(&ok, manager.GetDefaultButton());
    EXPECT_EQ((std::vector<std::string>{"cancel false", "ok true"}), log);

    manager.RemoveAllButtons();
    log.clear();
    // Cancel was watched until RemoveAllButtons, so a listener left on it would make it the
    // default and fill the log.
    cancel.GetFocusChangedEvent().Notify();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(&ok, manager.GetDefaultButton()); // the default stays
}

TEST(DefaultButtonManagerTest, SurvivesButtonsDestroyedBeforeIt)
{
    std::vector<std::string> log;
    CFakeButton stays("stays", log);
    {
        CDefaultButtonManager manager;
        auto* dies = new CFakeButton("dies", log);
        auto* defaultDies = new CFakeButton("default", log);
        manager.SetDefaultButton(dies);
        manager.SetDefaultButton(&stays);
        manager.SetDefaultButton(defaultDies);
        // This button is watched but no longer the default, while the next one deleted is the
        // default; the two deletions cover both cases.
        delete dies;
        delete defaultDies;
        EXPECT_EQ(nullptr, manager.GetDefaultButton());

        log.clear();
        manager.SetDefaultButton(&stays); // no call reaches the dead default
        EXPECT_EQ((std::vector<std::string>{"stays true"}), log);
    }
    log.clear();
    // The inner scope destroyed the manager while this button lived on, so a listener left behind
    // would be called here.
    stays.GetFocusChangedEvent().Notify(); // the manager is gone and listens no more
    EXPECT_TRUE(log.empty());
}

} // namespace DefaultButtonManagerTests
