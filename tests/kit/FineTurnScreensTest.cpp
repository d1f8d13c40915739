// Steady aim's setting and fine-turn control on the real screens, through the game binary at phone
// size: the main menu's toggle stores the setting, and every match screen shows the control with the
// setting on, where a finger's tap reaches its buttons (the driver refuses a click on a covered control).
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

TEST(FineTurnScreens, TheToggleStoresTheSettingAndEveryMatchScreenTakesTapsOnTheControl) {
    fbtest::ScenarioRun r = fbtest::runScenario("tests/kit/scenarios/fine_turn_screens.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto toggle = r.gets("Canvas/Groups/SettingsGroup/Card/SteadyAimToggle.isOn");
    ASSERT_EQ(toggle.size(), 2u);
    EXPECT_EQ(toggle[0], false) << "off by default";
    EXPECT_EQ(toggle[1], true) << "the menu shows the stored setting";
    const auto profiles = r.profiles();
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].value("SteadyAim", -1), 1) << "a tap turns it on";
    EXPECT_EQ(profiles[1].value("SteadyAim", -1), 0) << "and off again";
    // Three taps on "+" and one on "-" on each screen.
    struct Row {
        const char* control;
        size_t screens;
    } rows[] = {{"Canvas/WhitePanel/FineTurn.steps", 2}, // carrom against the computer and on one device
                {"FineTurnCanvas/FineTurn.steps", 2},    // the soccer match and the shoot-out
                {"Canvas/FineTurn.steps", 1}};           // the course
    for (const auto& row : rows) {
        const auto steps = r.gets(row.control);
        EXPECT_EQ(steps.size(), row.screens) << row.control;
        for (const auto& s : steps)
            EXPECT_EQ(s, 2) << row.control;
    }
}

} // namespace
