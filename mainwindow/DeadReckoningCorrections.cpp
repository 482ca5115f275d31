// The dead-reckoning panel's course and speed steps and the navigation position offset edits.
#include "mainwindow/DeadReckoningCorrections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kOffsetStepDegrees = 0.0000166666f; // 0.001 minute

} // namespace

UpDownStep DeadReckoningCourseStep(char source, int p, double heading, float& course)
{
    if (source == 'X') {
        // The up-down wraps round; the course goes with it.
        if (p >= 360 || p < 0) {
            // 360 becomes 0 and -1 becomes 359. This is the one path that returns false, together
            // with the wrapped position.
            const int wrapped = p >= 360 ? 0 : 359;
            course = static_cast<float>(wrapped);
            return {false, wrapped};
        }
        course = static_cast<float>(p);
        return {true, p};
    }
    if (source == 'D') {
        // Here the position is an offset from the heading: with heading 100, a position of 45 is
        // cut to 30 and gives course 130.
        p = std::clamp(p, -30, 30);
        course = static_cast<float>(heading + p);
        return {true, p};
    }
    // Other sources leave the course untouched and accept the position as it is.
    return {true, p};
}

UpDownStep DeadReckoningSpeedStep(char source, int p, double stw, float& speed)
{
    if (source == 'X') {
        // Positions count tenths, so 125 is a speed of 12.5 and the top is 99.9.
        p = std::clamp(p, 0, 999);
        speed = p / 10.0f;
        return {true, p};
    }
    if (source == 'D') {
        p = std::clamp(p, -100, 100);
        // The offset is in tenths too, at most 10.0 either way: 12.0 through the water with
        // position -15 gives 10.5.
        speed = static_cast<float>(stw + p / 10.0);
        return {true, p};
    }
    return {true, p};
}

std::string DeadReckoningCourseText(char source, int p)
{
    char text[16];
    // Only an offset carries a plus sign, and zero counts as positive: "+0".
    std::snprintf(text, sizeof text, source == 'D' && p >= 0 ? "+%d" : "%d", p);
    return text;
}

std::string DeadReckoningSpeedText(char source, int p)
{
    char text[16];
    std::snprintf(text, sizeof text, source == 'D' && p >= 0 ? "+%.1f" : "%.1f", p / 10.0);
    return text;
}

bool ReadKeyedNumber(const std::string& text, double& value)
{
    std::string t;
    // Plus signs and spaces are dropped wherever they stand and a comma is read as the decimal
    // point, so "+ 12,5" gives 12.5.
    for (char c : text)
        if (c != '+' && c != ' ')
            t += c == ',' ? '.' : c;
    if (t.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be a finite number; "12x" is refused and `value` keeps its old content.
    if (end != t.c_str() + t.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadPositionOffsetEdit(const std::string& text, PositionOffsetState& offset)
{
    if (text.size() < 8)
        return false;
    // The layout is that of PositionOffsetText: in "1.500' N" the first five characters are the
    // minutes and the letter stands at index 7. This gives 1.5 / 60 = 0.025 degrees north.
    const std::string minutes = text.substr(0, 5);
    char* end = nullptr;
    const double value = std::strtod(minutes.c_str(), &end);
    if (end == minutes.c_str() || !std::isfinite(value))
        return false;
    const float degrees = static_cast<float>(value / 60.0);
    switch (text[7]) {
    case 'N':
        offset.latitude = degrees;
        break;
    case 'S':
        offset.latitude = -degrees;
        break;
    case 'E':
        offset.longitude = degrees;
        break;
    case 'W':
        offset.longitude = -degrees;
        break;
    default:
        break;
    }
    return true;
}

std::string PositionOffsetText(float degrees, bool latitude)
{
    const double minutes = degrees * 60.0;
    char text[24];
    // The letter carries the sign, so -0.025 degrees of latitude shows as "1.500' S". Zero takes
    // the second branch and shows S or W.
    if (minutes > 0.0)
        std::snprintf(text, sizeof text, "%5.3f' %c", minutes, latitude ? 'N' : 'E');
    else
        std::snprintf(text, sizeof text, "%5.3f' %c", std::fabs(minutes), latitude ? 'S' : 'W');
    return text;
}

std::string StepPositionOffset(PositionOffsetState& offset, bool latitude, int direction)
{
    // A reference, so the step changes the stored offset and the returned text shows the new
    // value. From zero, one step up in latitude gives "0.001' N".
    float& value = latitude ? offset.latitude : offset.longitude;
    value += direction > 0 ? kOffsetStepDegrees : -kOffsetStepDegrees;
    return PositionOffsetText(value, latitude);
}
