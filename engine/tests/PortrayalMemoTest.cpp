// Instructions kept from picture to picture: given back only for the same cell, settings and context.
#include "engine/present/PortrayalMemo.h"

#include <gtest/gtest.h>

using namespace present;

namespace {

// Each call allocates a new vector, and comparing two results compares the shared pointers. Two
// calls with the same op are therefore still unequal.
PortrayalMemo::Instructions Some(Op op)
{
    Instruction in;
    in.op = op;
    return std::make_shared<const std::vector<Instruction>>(std::vector<Instruction>{in});
}

// Keeps one entry, then changes one part of the key at a time. Each lookup that differs in cell,
// index, settings or context has to come back null.
TEST(PortrayalMemo, GivesBackOnlyWhatWasKeptForTheSameSettingsAndContext)
{
    PortrayalMemo memo;
    const auto cell = std::make_shared<int>(1);
    DisplaySettings settings;
    // With a plain == on the contour this context would differ from itself, and the first lookup
    // below would miss.
    FeatureContext context; // displayed safety contour NaN: the same as another NaN
    context.surroundingDepth = 4.0;
    const PortrayalMemo::Instructions kept = Some(Op::Symbol);
    memo.Keep(cell, 7, settings, context, kept);
    // Pointer equality: the memo has to hand back the very vector it was given, not an equal copy.
    EXPECT_EQ(memo.Find(cell, 7, settings, context), kept);
    // 6 lies just below the kept index and 70 far above it; neither may yield the entry at 7.
    EXPECT_EQ(memo.Find(cell, 6, settings, context), nullptr);
    EXPECT_EQ(memo.Find(cell, 70, settings, context), nullptr);
    EXPECT_EQ(memo.Find(std::make_shared<int>(2), 7, settings, context), nullptr);

    struct Change {
        const char* what;
        void (*apply)(DisplaySettings&, FeatureContext&);
    };
    const Change changes[] = {
        {"safety contour", [](DisplaySettings& s, FeatureContext&) { s.safetyContour = 5.0; }},
        {"scheme", [](DisplaySettings& s, FeatureContext&) { s.scheme = 4; }},
        {"text groups", [](DisplaySettings& s, FeatureContext&) { s.textGroupMask = 1; }},
        {"displayed contour", [](DisplaySettings&, FeatureContext& c) { c.displayedSafetyContour = 10.0; }},
        {"surrounding depth", [](DisplaySettings&, FeatureContext& c) { c.surroundingDepth.reset(); }},
        {"display scale", [](DisplaySettings&, FeatureContext& c) { c.displayScale = 90000; }},
        {"finest scale", [](DisplaySettings&, FeatureContext& c) { c.finestCompilationScale = 12000; }},
        {"floating", [](DisplaySettings&, FeatureContext& c) { c.onFloatingStructure = true; }},
        {"overlapping sectors", [](DisplaySettings&, FeatureContext& c) { c.sectorOverlapsAnother = true; }},
    };
    for (const Change& change : changes) {
        // Fresh copies for each row, so exactly one field differs from the kept key.
        DisplaySettings s = settings;
        FeatureContext c = context;
        change.apply(s, c);
        EXPECT_EQ(memo.Find(cell, 7, s, c), nullptr) << change.what;
    }
    // Other settings start the cell again; the first ones then find nothing.
    DisplaySettings other = settings;
    // Flipped rather than set, so the settings differ whatever the default is.
    other.twoShades = !other.twoShades;
    memo.Keep(cell, 3, other, context, Some(Op::Line));
    EXPECT_NE(memo.Find(cell, 3, other, context), nullptr);
    EXPECT_EQ(memo.Find(cell, 7, settings, context), nullptr);
    // Only index 3 counts; the entry at 7 went when the settings changed.
    EXPECT_EQ(memo.Kept(), 1u);
}

// Both pointers hold the same address but have different owners, so the memo must tell cells apart
// by ownership.
TEST(PortrayalMemo, ANewCellAtTheAddressOfADroppedOneFindsNothing)
{
    PortrayalMemo memo;
    DisplaySettings settings;
    FeatureContext context;
    auto storage = std::make_shared<int>(1);
    const void* address = storage.get();
    {
        // The dropped cell: its own ownership of the same address.
        std::shared_ptr<const void> dropped(std::make_shared<char>('a'), address);
        // The char is the only owner behind this pointer, so that ownership ends with the block
        // while the int stays alive.
        memo.Keep(dropped, 0, settings, context, Some(Op::Symbol));
        ASSERT_NE(memo.Find(dropped, 0, settings, context), nullptr);
    }
    const std::shared_ptr<const void> fresh(storage, address);
    EXPECT_EQ(memo.Find(fresh, 0, settings, context), nullptr);
    // Keeping index 1 for the new cell must not bring back the dropped cell's index 0.
    memo.Keep(fresh, 1, settings, context, Some(Op::Line));
    EXPECT_EQ(memo.Find(fresh, 0, settings, context), nullptr);
    EXPECT_EQ(memo.Kept(), 1u);
}

} // namespace
