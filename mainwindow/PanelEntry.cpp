#include "mainwindow/PanelEntry.h"

#include "common/KeyCodes.h"

#include <cstring>

namespace {

// Letters of digits 0..9 (ITU-T E.161); 0 carries the space.
constexpr const char* kLetters[10] = {" ", "", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
// Letters a repeated press types in the waypoint table.
constexpr char kTableLetters[10] = {0, 0, 'B', 'E', 'H', 'K', 'N', 'S', 'U', 'W'};

// The character of a repeated press (tap count n >= 1); 0 types nothing.
char RepeatedCharacter(char digit, int entryMode, int n)
{
    const int d = digit - '0';
    if (entryMode == 3)
        return kTableLetters[d];
    if (d == 1)
        return '1'; // key 1 carries no letters: its repeated press types its digit again
    const char* letters = kLetters[d];
    return n <= static_cast<int>(std::strlen(letters)) ? letters[n - 1] : digit;
}

} // namespace

char PanelKeyDigit(int code)
{
    if (code >= 18 && code <= 26)
        return static_cast<char>('1' + (code - 18));
    return code == 28 ? '0' : 0;
}

int PanelTapCycleLength(int code)
{
    if (code == 24 || code == 26)
        return 5;
    return code == 28 ? 2 : 4;
}

std::vector<int> PanelEntryKeystrokes(int code, int entryMode, int& tapCount)
{
    std::vector<int> keys;
    const char digit = PanelKeyDigit(code);
    if (digit == 0)
        return keys;
    if (entryMode != 2 && entryMode != 3) {
        tapCount = 0;
        keys.push_back(digit);
        return keys;
    }
    if (tapCount >= PanelTapCycleLength(code)) {
        keys.push_back(vk::Back);
        tapCount = 0;
    }
    if (tapCount == 0) {
        keys.push_back(digit);
        return keys;
    }
    const char c = RepeatedCharacter(digit, entryMode, tapCount);
    if (entryMode == 2)
        keys.push_back(vk::Back);
    if (c == ' ')
        keys.push_back(vk::Space);
    else if (c != 0)
        keys.push_back(c);
    return keys;
}
