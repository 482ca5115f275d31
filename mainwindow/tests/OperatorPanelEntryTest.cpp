// Typing with the operator panel's digit keys over the 20 ms click timing, the keyboards' lamp mask, the
// key codes of the key handlers, and the keypad library's loader on a system without it.
#include "common/KeyCodes.h"
#include "devtools/testsupport/TestSupport.h"
#include "mainwindow/KeyboardLeds.h"
#include "mainwindow/PanelEntry.h"
#include "sensors/OperatorKeypad.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

// The panel's timing and typing state, put back for every case.
class PanelEntryTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // OperatorKeypad is one global object, so a key or guard left by one case would change how the
    // next case's first press is taken. No digit key used here has code 0, so after a reset the
    // first press is not mistaken for a repeat.
    static void Reset()
    {
        OperatorKeypad.PanelEntryMode = 0;
        OperatorKeypad.LastPanelKey = 0;
        OperatorKeypad.PanelKeyGuard = 0;
        OperatorKeypad.PanelTapCount = 0;
        OperatorKeypad.PanelTapWindow = 0;
    }
    // One press of a digit key as the dispatcher takes it, then `ticks` ticks of the 20 ms timer. The text
    // is what the injected keys leave in a field (Backspace removes the last character).
    void Press(int code, int ticks)
    {
        // Only a repeat of the same key is dropped while the guard runs. Another key gets through
        // at once and clears the tap count, so it begins a new character instead of replacing the
        // last one.
        if (!(code == OperatorKeypad.LastPanelKey && OperatorKeypad.PanelKeyGuard > 0)) {
            if (code != OperatorKeypad.LastPanelKey)
                OperatorKeypad.PanelTapCount = 0;
            OperatorKeypad.LastPanelKey = code;
            // An accepted press restarts the guard; a dropped one does not, so holding to fast
            // repeats cannot prolong it.
            OperatorKeypad.PanelKeyGuard = kPanelKeyGuardTicks;
            for (int key :
                 PanelEntryKeystrokes(code, OperatorKeypad.PanelEntryMode, OperatorKeypad.PanelTapCount)) {
                // A letter replaces the previous character by a Backspace sent ahead of it. The
                // check for empty text is needed because pop_back on an empty string is undefined.
                if (key == vk::Back) {
                    if (!text.empty())
                        text.pop_back();
                } else {
                    // The codes of digits and capital letters equal their ASCII characters, so the
                    // cast yields the typed character.
                    text += key == vk::Space ? ' ' : static_cast<char>(key);
                }
            }
        }
        // The ticks run even when the press was dropped, so time passes for the guard and the
        // letter window either way.
        for (int i = 0; i < ticks; ++i)
            PanelClickTiming();
    }
    std::string text;
};

// Codes 19 to 24 are the digit plus 17, but key 0 is 28 and does not follow that rule.
constexpr int kKey2 = 19;
constexpr int kKey3 = 20;
constexpr int kKey6 = 23;
constexpr int kKey7 = 24;
constexpr int kKey0 = 28;
// 400 ms, 300 ms and 800 ms in 20 ms ticks.
constexpr int k400ms = 20;
constexpr int k300ms = 15;
constexpr int k800ms = 40;

TEST_F(PanelEntryTest, TextEntryCyclesThroughTheLettersOfARepeatedKey)
{
    OperatorKeypad.PanelEntryMode = 2;
    // Presses 400 ms apart are past the guard and still inside the letter window, so each one
    // replaces the character. Key 7 has four letters, and the fifth repeat comes back to the
    // digit.
    const char* after[] = {"7", "P", "Q", "R", "S", "7"};
    for (const char* expected : after) {
        Press(kKey7, k400ms);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(PanelEntryTest, TextEntryIgnoresARepeatWithinTheGuardAndStartsAfreshAfterThePause)
{
    OperatorKeypad.PanelEntryMode = 2;
    // The second press comes after 5 ticks, or 100 ms, and is dropped, yet its 40 ticks still
    // pass. The third press therefore finds the count cleared and adds a second 2 rather than
    // turning the first into a letter.
    Press(kKey2, 5);
    Press(kKey2, k800ms); // within 300 ms of the first press; then a pause
    EXPECT_EQ(text, "2");
    Press(kKey2, k400ms); // the letter window has closed since
    EXPECT_EQ(text, "22");
}

TEST_F(PanelEntryTest, ADifferentKeyAlwaysStartsANewCharacter)
{
    OperatorKeypad.PanelEntryMode = 2;
    // Three ticks are only 60 ms, well inside the guard, which does not hold back a different key.
    Press(kKey2, 3);
    Press(kKey3, 3);
    EXPECT_EQ(text, "23");
    // The space of key 0 replaces its digit.
    Press(kKey0, k300ms + 1);
    Press(kKey0, 1);
    EXPECT_EQ(text, "23 ");
}

TEST_F(PanelEntryTest, WaypointTableAddsTheHemisphereLetterWithoutBackspace)
{
    // In mode 3 the repeat of key 6 keeps the digit and puts the letter behind it, giving 6N where
    // mode 2 would leave one character.
    OperatorKeypad.PanelEntryMode = 3;
    Press(kKey6, k400ms);
    Press(kKey6, k400ms);
    EXPECT_EQ(text, "6N");
    Press(kKey0, k400ms);
    Press(kKey0, k400ms);
    EXPECT_EQ(text, "6N0") << "key 0 has no letter: its repeat types its digit anew";
}

TEST_F(PanelEntryTest, NumericEntryTypesTheDigitEveryPress)
{
    // Mode 1 never opens a letter cycle, so the tap count stays 0 and the presses need only be
    // further apart than the guard.
    OperatorKeypad.PanelEntryMode = 1;
    for (int i = 0; i < 3; ++i)
        Press(kKey7, k400ms);
    EXPECT_EQ(text, "777");
    EXPECT_EQ(OperatorKeypad.PanelTapCount, 0);
}

TEST_F(PanelEntryTest, TheLetterWindowClosesTwentyFiveTicksAfterTheGuard)
{
    OperatorKeypad.PanelEntryMode = 2;
    Press(kKey2, k300ms);
    EXPECT_EQ(OperatorKeypad.PanelTapCount, 1);
    // This press restarts the guard with no ticks of its own. The letter window counts down only
    // after the guard has run out, so a window's length of ticks is not enough to clear the count,
    // while a further guard plus window is.
    Press(kKey2, 0); // no press waits: only the timer runs on
    for (int i = 0; i < kPanelTapWindowTicks; ++i)
        PanelClickTiming();
    EXPECT_GT(OperatorKeypad.PanelTapCount, 0) << "the guard of the second press was still running";
    for (int i = 0; i < kPanelKeyGuardTicks + kPanelTapWindowTicks; ++i)
        PanelClickTiming();
    EXPECT_EQ(OperatorKeypad.PanelTapCount, 0);
}

TEST(KeyboardLeds, EachStateLightsItsLamp)
{
    struct Case {
        bool KeyboardLedInputs::*flag;
        int bit;
    };
    // Each row sets one flag on fresh inputs through a member pointer, so a lamp lit by another
    // flag would show. The bearing flag alone lights two lamps, 0x1 and 0x400.
    const Case cases[] = {
        {&KeyboardLedInputs::dayScheme, 0x2},
        {&KeyboardLedInputs::stdDown, 0x8},
        {&KeyboardLedInputs::userObjectWindowShown, 0x10},
        {&KeyboardLedInputs::queryDown, 0x40},
        {&KeyboardLedInputs::entryFieldFocused, 0x80},
        {&KeyboardLedInputs::targetsDown, 0x100},
        {&KeyboardLedInputs::bearingDown, 0x1 | 0x400},
    };
    EXPECT_EQ(KeyboardLedMaskOf({}), 0);
    for (const Case& c : cases) {
        KeyboardLedInputs in;
        in.*c.flag = true;
        EXPECT_EQ(KeyboardLedMaskOf(in), c.bit);
    }
    // One object is stepped from level 3 down to 1, so activeAlarms stays 1 until it is cleared.
    // At level 1 the lamp depends on that count: 0x200000 with an alarm, nothing without.
    KeyboardLedInputs alert;
    alert.alertPanelLevel = 3;
    alert.activeAlarms = 1;
    EXPECT_EQ(KeyboardLedMaskOf(alert), 0x40000) << "a flashing alarm";
    alert.alertPanelLevel = 2;
    EXPECT_EQ(KeyboardLedMaskOf(alert), 0x200000) << "an acknowledged alarm";
    alert.alertPanelLevel = 1;
    EXPECT_EQ(KeyboardLedMaskOf(alert), 0x200000) << "a warning shown over an acknowledged alarm";
    alert.activeAlarms = 0;
    EXPECT_EQ(KeyboardLedMaskOf(alert), 0);
}

TEST(KeyCodes, QtKeysBecomeTheHandlersCodes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // A code of 0 means the key has no code for the handlers. Digits on the keypad have their own
    // codes, 96 plus the digit, so 5 there is 101. A shifted symbol comes back to the digit of its
    // key, so a dollar sign is 4 and an asterisk is 8, unless the keypad modifier makes it the
    // multiply key.
    const Case cases[] = {
        {Qt::Key_PageUp, Qt::NoModifier, vk::Prior},
        {Qt::Key_Enter, Qt::KeypadModifier, vk::Return},
        {Qt::Key_5, Qt::NoModifier, '5'},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Dollar, Qt::ShiftModifier, '4'},
        {Qt::Key_D, Qt::ControlModifier, 'D'},
        {Qt::Key_Asterisk, Qt::KeypadModifier, vk::Multiply},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},
        {Qt::Key_Slash, Qt::KeypadModifier, vk::Divide},
        {Qt::Key_Slash, Qt::NoModifier, 0},
        {Qt::Key_F12, Qt::NoModifier, vk::F12},
        {Qt::Key_Print, Qt::ControlModifier, 0},
        {Qt::Key_Tab, Qt::NoModifier, 0},
        {Qt::Key_Less, Qt::ShiftModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.key, c.modifiers), c.code) << c.key;
    EXPECT_EQ(ShiftBitsOf(Qt::ShiftModifier | Qt::ControlModifier), kShiftBit | kCtrlBit);
    EXPECT_EQ(ModifiersOf(kAltBit), Qt::AltModifier);
    // Every code the devices type comes back as the same key.
    for (int code : {int(vk::Back), int(vk::Tab), int(vk::Return), int(vk::Escape), int('0'), int('9'),
                     int('N'), int(vk::F1 + 8)}) {
        const QtKeyStroke k = QtKeyOf(code);
        ASSERT_NE(k.key, 0) << code;
        // Tab converts one way only: QtKeyOf gives a key for it, but VirtualKeyOf answers 0, as
        // the table above expects. The other codes must survive both conversions.
        if (code != vk::Tab) {
            EXPECT_EQ(VirtualKeyOf(k.key, k.modifiers), code) << code;
        }
    }
}

TEST(OperatorKeypadLoader, WithoutTheLibraryEveryDeviceIsOffAndNothingIsSent)
{
    // The temporary folder holds no keypad library, so loading fails. The later calls must still
    // return normally and leave the presence flags off, since the program runs on systems without
    // these devices.
    testsupport::TempProgramFolder home;
    EXPECT_FALSE(LoadOperatorKeypad(home.path()));
    ReadOperatorDevicePresence(true);
    EXPECT_FALSE(OperatorKeypad.KeypadPresent);
    EXPECT_FALSE(OperatorKeypad.PanelPresent);
    EXPECT_FALSE(OperatorKeypad.Keyboard1Present);
    EXPECT_FALSE(OperatorKeypad.Keyboard2Present);
    EXPECT_FALSE(OperatorDevicePresent());
    SendPanelCommand("A07,0"); // nothing to send to: returns
    ReadKeyboardPresence();
    EXPECT_FALSE(OperatorKeypad.Keyboard1Present);
}

} // namespace
