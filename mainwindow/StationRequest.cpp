// Reading the station link's request blocks. Fields are read whole: a field with anything after its
// number makes the request unreadable.
#include "mainwindow/StationRequest.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Runs of separators give no empty field, so "1,,2" yields two fields and the readers below count
// positions without the gap. The returned views point into the caller's block and are valid only
// as long as its characters are.
std::vector<std::string_view> Fields(std::string_view text)
{
    // A checksum, when the sender adds one, is not a field.
    text = text.substr(0, text.find('*'));
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(", \t\r\n", at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > at)
            fields.push_back(text.substr(at, stop - at));
        // After a field that reaches the end of the text this is one past its size, which ends the
        // loop.
        at = stop + 1;
    }
    return fields;
}

bool ToInt(std::string_view text, int& value)
{
    // std::from_chars takes a minus sign but refuses a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ToReal(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also reads "inf" and "nan", and the range checks of the callers could let a
    // NaN through.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Degrees in the first `degreeDigits` characters, decimal minutes after them; the hemisphere letter
// `negative` negates.
bool ToAngle(std::string_view text, std::string_view hemisphere, int degreeDigits, char positive, char negative,
             double limit, double& value)
{
    if (text.size() <= static_cast<std::size_t>(degreeDigits) || hemisphere.size() != 1)
        return false;
    int degrees = 0;
    double minutes = 0.0;
    // A minus sign is refused in both parts; the sign comes from the hemisphere letter alone.
    if (!ToInt(text.substr(0, static_cast<std::size_t>(degreeDigits)), degrees) || degrees < 0 ||
        !ToReal(text.substr(static_cast<std::size_t>(degreeDigits)), minutes) || minutes < 0.0 || minutes >= 60.0)
        return false;
    const char h = hemisphere.front();
    if (h != positive && h != negative)
        return false;
    // With two degree digits, "5430.5" splits into 54 and 30.5 and gives 54 + 30.5 / 60 = 54.5083.
    value = degrees + minutes / 60.0;
    // Tested before the sign is applied, so one limit serves both hemispheres. Exactly 90 or 180
    // degrees passes.
    if (value > limit)
        return false;
    if (h == negative)
        value = -value;
    return true;
}

// Needs room for `count` values in `out`. Further fields are ignored, and on a bad field the
// values before it are already written.
bool ReadIntegers(const std::vector<std::string_view>& fields, int* out, std::size_t count)
{
    if (fields.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!ToInt(fields[i], out[i]))
            return false;
    return true;
}

bool ReadCentre(const std::vector<std::string_view>& f, StationRequest& r)
{
    // The size test must stay first, as it guards the indexing after it. A readable position is
    // required whatever the mode.
    return f.size() >= 5 && ToInt(f[0], r.mode) && ToAngle(f[1], f[2], 2, 'N', 'S', 90.0, r.latitude) &&
           ToAngle(f[3], f[4], 3, 'E', 'W', 180.0, r.longitude);
}

bool ReadViewSetup(const std::vector<std::string_view>& f, StationRequest& r)
{
    int v[7];
    // The third integer, v[2], must be readable too, though it is not kept.
    if (!ReadIntegers(f, v, 7))
        return false;
    r.s52 = v[0] != 0;
    r.scheme = v[1];
    r.width = v[3];
    r.height = v[4];
    r.scale = v[5];
    r.rotation = v[6];
    return r.scheme >= 0 && r.scheme <= 2 && r.width >= 1 && r.width <= kMaxServerPictureSide && r.height >= 1 &&
           r.height <= kMaxServerPictureSide && r.scale >= 1;
}

bool ReadDisplaySettings(const std::vector<std::string_view>& f, StationRequest& r)
{
    if (f.size() < 18)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!ToReal(f[i], r.reals[i]))
            return false;
    // Passes on the fields after the four decimals; the test for 18 leaves at least the 14 needed
    // here.
    return ReadIntegers({f.begin() + 4, f.end()}, r.ints, 14);
}

bool ReadCentreOnPoint(const std::vector<std::string_view>& f, StationRequest& r)
{
    int v[4];
    if (!ReadIntegers(f, v, 4))
        return false;
    r.x = v[0];
    r.y = v[1];
    r.scaleFlag = v[2];
    r.scale = v[3];
    // The scale matters only with a positive flag: "100,200,0,0" is accepted, "100,200,1,0" is
    // refused.
    return r.scaleFlag <= 0 || r.scale >= 1;
}

// Every "$PVRKZ,8" of the block, with the integer after its second comma.
std::vector<int> Acknowledgements(std::string_view block)
{
    constexpr std::string_view kAck = "$PVRKZ,8";
    std::vector<int> ids;
    for (std::size_t at = block.find(kAck); at != std::string_view::npos; at = block.find(kAck, at + 1)) {
        // The comma test keeps a longer number such as "$PVRKZ,81" from counting as an
        // acknowledgement.
        const std::size_t from = at + kAck.size();
        if (from >= block.size() || block[from] != ',')
            continue;
        // The end of the number is sought by hand because ToInt refuses trailing text. In
        // "$PVRKZ,8,17*5A" `from` is 8 and `end` stops at 11, leaving "17". A missing or
        // overflowing number is skipped; repeated identifiers are kept.
        std::size_t end = from + 1;
        if (end < block.size() && (block[end] == '-' || block[end] == '+'))
            ++end;
        while (end < block.size() && block[end] >= '0' && block[end] <= '9')
            ++end;
        int id = 0;
        if (ToInt(block.substr(from + 1, end - from - 1), id))
            ids.push_back(id);
    }
    return ids;
}

} // namespace

StationRequest ParseStationBlock(std::string_view block)
{
    StationRequest r;
    // Eight characters are needed for the two indexed reads and for the substr(8) below, which is
    // then at most empty.
    if (block.size() < 8 || block.substr(0, 5) != "$PVRK")
        return r;
    const char letter = block[5];
    const char digit = block[7];
    // Searches the whole block, not just its start, and leaves the kind as None because no branch
    // below handles digit 8.
    if (digit == '8')
        r.acknowledgedRoutes = Acknowledgements(block);
    const std::vector<std::string_view> fields = Fields(block.substr(8));
    bool read = false;
    if (letter == 'Q' && digit == '1') {
        r.kind = StationRequestKind::ScreenDump;
        return r;
    }
    if (letter == 'Q' && digit == '2') {
        r.kind = StationRequestKind::Centre;
        read = ReadCentre(fields, r);
    } else if (letter == 'Z' && digit == '1') {
        r.kind = StationRequestKind::ViewSetup;
        read = ReadViewSetup(fields, r);
    } else if (letter == 'Z' && digit == '2') {
        r.kind = StationRequestKind::DisplaySettings;
        read = ReadDisplaySettings(fields, r);
    } else if (letter == 'Z' && digit == '3') {
        r.kind = StationRequestKind::CentreOnPoint;
        read = ReadCentreOnPoint(fields, r);
    }
    // A reader that failed midway may have filled some members of `r`, so the kind alone says
    // whether they count. Letter and digit pairs without a branch end here too.
    if (!read)
        r.kind = StationRequestKind::None;
    return r;
}
