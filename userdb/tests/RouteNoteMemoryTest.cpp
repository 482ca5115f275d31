// A route note written in the information window, as the route in memory takes it.
#include "userdb/RouteNoteMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how a chart scale is read from the head of a note, and what writing a note does to a
// route in memory. NoteChartScale yields 0 for a note it takes no scale from.
// CopyRouteNoteToMemory works on the route only if its id matches the one given; it then replaces
// the point's note and scale and marks the route as changed.
TEST(RouteNoteMemoryTest, ChartScaleOfANote)
{
    // The first character is not compared, so "Xcale" still gives 500000, but a leading blank
    // shifts the text and gives 0.
    const struct {
        const char* note;
        std::uint32_t scale;
    } cases[] = {
        {"Scale 1:25000\r\nnarrow", 25000},
        {"scale 1:1000", 1000},
        {"Xcale 1:500000", 500000},
        {"Scale 1:500", 0},
        {"Scale 1:600000", 0},
        {"Scale 1:999", 0},
        {"Scale 1:", 0},
        {" Scale 1:25000", 0},
        {"", 0},
        {"Scale 1:99999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteChartScale(c.note), c.scale) << c.note;
}

TEST(RouteNoteMemoryTest, TheRouteInMemoryTakesTagsTextAndScale)
{
    auto route = std::make_unique<R_typ>();
    route->id = 7;
    // Set beforehand, so that 25000 shows the old scale being replaced.
    route->wp[2].scale = 50000;
    ObjectNoteParts parts;
    parts.from = "Homer";
    parts.owner = "Abbot";
    parts.text = "Scale 1:25000";
    CopyRouteNoteToMemory(*route, 7, 2, parts, false, "Scale 1:25000");
    EXPECT_EQ(route->wp[2].scale, 25000u);
    EXPECT_EQ(route->wp[2].notes, "Scale 1:25000");
    EXPECT_EQ(route->fromText, "") << "only the route's own note carries its tags";
    EXPECT_EQ(route->changed, 1);

    CopyRouteNoteToMemory(*route, 7, 0, parts, true, "{FR}Homer\r\n{OW}Abbot\r\nScale 1:25000");
    EXPECT_EQ(route->fromText, "Homer");
    EXPECT_EQ(route->ownerText, "Abbot");
    EXPECT_EQ(route->wp[0].scale, 0u) << "the scale note must stand at the head of the note";

    // Another route in memory is left alone.
    auto other = std::make_unique<R_typ>();
    other->id = 8;
    CopyRouteNoteToMemory(*other, 7, 0, parts, true, "Scale 1:25000");
    EXPECT_EQ(other->wp[0].notes, "");
    EXPECT_EQ(other->changed, 0);
}

} // namespace
