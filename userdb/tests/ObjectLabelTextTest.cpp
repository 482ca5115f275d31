// The label beside a mariner's object: name, date of unnamed tracks and symbols, and the notes mark.
#include "userdb/ObjectLabelText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::uint32_t kNoonUtc = 1797422400; // 16 Dec 2026 12:00 UTC: the same day wherever the clock is

UserObjectRecord Object(int kind, const char* name)
{
    UserObjectRecord r{};
    r.kind = static_cast<std::uint16_t>(kind);
    r.id = 7;
    r.time = kNoonUtc;
    std::strncpy(r.name, name, sizeof r.name);
    return r;
}

TEST(ObjectLabelTextTest, NameDateAndNotesMarkByKindAndSettings)
{
    const struct {
        int kind;
        const char* name;
        bool notes, trackLabels, symbolDates;
        const char* text;
    } cases[] = {
        {kObjSymbol, "Wreck", false, false, false, "Wreck"},
        {kObjSymbol, "Wreck", true, false, false, "Wreck (!)"},
        {kObjSymbol, "", true, false, false, "(!)"},
        {kObjSymbol, "", false, false, false, ""},
        {kObjSymbol, "", false, false, true, "16/12-26"},
        {kObjSymbol, "", true, false, true, "16/12-26 (!)"},
        {kObjSymbol, "Wreck", false, false, true, "Wreck"}, // a name wins over the date
        {kObjTrack, "Leg 1", true, false, false, ""},       // tracks only with their labels on
        {kObjTrack, "Leg 1", false, true, false, "Leg 1"},
        {kObjTrack, "", false, true, false, "16/12-26"},
        {kObjTrack, "", true, true, false, "16/12-26 (!)"},
        {kObjCircle, "", false, true, true, ""}, // other kinds: their name only
        {kObjCircle, "", true, false, false, "(!)"},
        {kObjRectangle, "Dump", true, false, false, "Dump (!)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " '" << c.name << "' notes " << c.notes << " tracks "
                                        << c.trackLabels << " dates " << c.symbolDates);
        ObjectLabelChoice choice;
        choice.hasNotes = c.notes;
        choice.trackLabels = c.trackLabels;
        choice.symbolDates = c.symbolDates;
        EXPECT_EQ(ObjectLabelText(Object(c.kind, c.name), choice), c.text);
    }
}

// A name filling the whole field has no terminating zero in the record.
TEST(ObjectLabelTextTest, AFullNameFieldIsReadToItsEnd)
{
    UserObjectRecord r = Object(kObjSymbol, "");
    std::memset(r.name, 'N', sizeof r.name);
    EXPECT_EQ(ObjectLabelText(r, {}), std::string(sizeof r.name, 'N'));
}

} // namespace
