// The operator panel's rules for the EBL/VRM lines its keys and knobs act on.
#include "mainwindow/OperatorPanelController.h"

#include <gtest/gtest.h>

namespace {

TEST(OperatorPanelControllerTest, LineKeysSelectTheLineTheKnobsTurn)
{
    struct OnCase {
        int selection;
        bool vrm, firstHidden, secondHidden;
        int expected;
    } const on[] = {
        {0, false, true, true, 1},                                // the first hidden line comes
        {1, false, false, true, 2},                               // then the second
        {1, false, false, false, 2},                              // both shown: the other one
        {2, false, false, false, 1}, {4, false, false, false, 1}, // a VRM was selected: the first EBL
        {0, true, true, false, 3},   {3, true, false, false, 4},  {4, true, false, true, 4},
    };
    for (const OnCase& c : on)
        EXPECT_EQ(EblVrmSelectionAfterLineOn(c.selection, c.vrm, c.firstHidden, c.secondHidden), c.expected)
            << c.selection << " vrm " << c.vrm;

    // Off: the first still shown, the key's own kind first.
    struct OffCase {
        bool vrm;
        std::array<bool, 4> shown;
        int expected;
    } const off[] = {
        {false, {false, true, true, false}, 2},  {false, {false, false, false, true}, 4},
        {true, {true, true, false, true}, 4},    {true, {true, false, false, false}, 1},
        {true, {false, false, false, false}, 0},
    };
    for (const OffCase& c : off)
        EXPECT_EQ(EblVrmSelectionAfterLineOff(c.vrm, c.shown), c.expected) << c.vrm;
}

TEST(OperatorPanelControllerTest, KnobStepsGrowWithTheTurnAndKeepTheLineInRange)
{
    struct Case {
        float value;
        int knob;
        float expected;
    };
    // A tenth of a degree times the steps squared, wrapped into 0..360.
    for (const Case& c :
         {Case{10.0f, 0, 10.0f}, Case{10.0f, 3, 10.9f}, Case{359.9f, 2, 0.3f}, Case{0.1f, -3, 359.2f}})
        EXPECT_NEAR(SteppedEblBearing(c.value, c.knob), c.expected, 1e-3f) << c.value << " " << c.knob;
    // The steps squared in chart pixels at 8 pixels a mile, never below 0.
    for (const Case& c : {Case{1.0f, 2, 1.5f}, Case{1.0f, -2, 0.5f}, Case{1.0f, -5, 0.0f}})
        EXPECT_NEAR(SteppedVrmRange(c.value, c.knob, 8.0f), c.expected, 1e-6f) << c.value << " " << c.knob;
}

} // namespace
