// cTextArray and cWTextArray: the text store, case-insensitive searches and copies.
#include "common/cArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Texts(const cTextArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.Count(); ++i)
        out.push_back(a.GetText(i) ? a.GetText(i) : "<none>");
    return out;
}

std::vector<std::string> Fill(cTextArray& a, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        a.Add(t);
    return Texts(a);
}
} // namespace

// The texts lie one after another in a single block, each with its terminator, and each element
// keeps an offset into it. Removing a text closes the gap and lowers the later offsets.
TEST(cTextArray, StoreKeepsOffsetsTight)
{
    cTextArray a;
    Fill(a, {"a", "bb", "ccc"});
    EXPECT_EQ(a.StoreUsed(), 2 + 3 + 4);
    EXPECT_EQ(a.StoreCapacity(), 256);
    // Drops the 2 bytes of "a", so the offsets 2 and 5 become 0 and 3 and the used size goes from
    // 9 to 7.
    a.RemoveAt(0);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"bb", "ccc"}));
    EXPECT_EQ(a.OffsetAt(0), 0);
    EXPECT_EQ(a.OffsetAt(1), 3);
    EXPECT_EQ(a.StoreUsed(), 7);
    // Compares raw bytes because a string compare would stop at the first terminator.
    EXPECT_EQ(std::memcmp(a.Store(), "bb\0ccc\0", 7), 0);

    // Removing from the middle lowers only the offsets behind it.
    cTextArray m;
    Fill(m, {"one", "two", "three"});
    // The offsets were 0, 4 and 8. Taking out the 4 bytes of "two" moves "three" to 4 and leaves
    // 14 - 4 = 10 bytes.
    m.RemoveAt(1);
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(m.OffsetAt(1), 4);
    EXPECT_EQ(m.StoreUsed(), 10);
}

TEST(cTextArray, GapsAndNulls)
{
    cTextArray a;
    // InsertAt returns the new count. Index 3 in an empty array makes four elements, and the three
    // skipped ones have offset -1 and no text.
    EXPECT_EQ(a.InsertAt("x", 3), 4);
    EXPECT_EQ(a.GetAt(0), nullptr);
    EXPECT_EQ(a.OffsetAt(2), -1);
    EXPECT_STREQ(a.GetText(3), "x");
    // Removing a text-less element leaves the store alone.
    a.RemoveAt(0);
    EXPECT_EQ(a.StoreUsed(), 2);
    EXPECT_STREQ(a.GetText(2), "x");

    // A null text is stored as an empty one, so GetText gives "" here and not the null of a
    // skipped element.
    a.Add(nullptr);
    EXPECT_STREQ(a.GetText(3), "");
    // A negative index is refused with 0, which no successful insert returns, and the count stays
    // at 4.
    EXPECT_EQ(a.InsertAt("y", -1), 0);
    EXPECT_EQ(a.Count(), 4);
}

TEST(cTextArray, SetAtReplacesText)
{
    cTextArray a;
    Fill(a, {"alpha", "beta", "gamma"});
    a.SetAt("B", 1);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"alpha", "B", "gamma"}));
    // The 5 bytes of "beta" are given back and "B" takes 2, beside 6 each for "alpha" and "gamma".
    EXPECT_EQ(a.StoreUsed(), 6 + 6 + 2);
    // A text taken from the array itself.
    a.SetAt(a.GetText(2), 0);
    // The source text lay in the very block that SetAt rearranges, so its characters must be
    // secured before the old text is removed.
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"gamma", "B", "gamma"}));
    a.Add(a.GetText(1));
    EXPECT_EQ(Texts(a).back(), "B");
    // Setting past the end grows the array from 4 to 7 elements and leaves 4 and 5 without text.
    EXPECT_EQ(a.SetAt("far", 6), 7);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"gamma", "B", "gamma", "B", "<none>", "<none>", "far"}));
    EXPECT_EQ(a.SetAt("neg", -1), 0);
}

TEST(cTextArray, StoreGrowsPastItsFloor)
{
    cTextArray a;
    const std::string longText(300, 'q');
    a.Add("head");
    a.Add(longText.c_str());
    // The 306 bytes no longer fit the first 256, and the capacity goes to 512 rather than to the
    // exact size.
    EXPECT_EQ(a.StoreUsed(), 5 + 301);
    EXPECT_EQ(a.StoreCapacity(), 512);
    EXPECT_EQ(a.GetText(1), longText);
    a.Reset();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.StoreUsed(), 0);
    // The fill byte must still be 255 after a reset: an int whose bytes are all 255 reads as -1,
    // the offset that marks an element without text.
    EXPECT_EQ(a.FillByte(), 255);
    a.Add("again");
    EXPECT_STREQ(a.GetText(0), "again");
    EXPECT_EQ(a.OffsetAt(0), 0);
}

// The order ignores case, and the accented text sorts after the plain letters.
TEST(cTextArray, SortedInsertAndSearch)
{
    cTextArray a;
    for (const char* t : {"delta", "Alpha", "charlie", "BRAVO", "\xE9t\xE9", "echo"})
        a.InsertSorted(t);
    EXPECT_EQ(Texts(a),
              (std::vector<std::string>{"Alpha", "BRAVO", "charlie", "delta", "echo", "\xE9t\xE9"}));
    // Without the flag, a miss gives -1. With it, a miss gives the place where the text would go:
    // "b" belongs at 1, between "Alpha" and "BRAVO", and "\xFF" at 6, past the end.
    struct Case {
        const char* text;
        int without;
        int with;
        bool notFound;
    } cases[] = {
        {"bravo", 1, 1, false}, {"CHARLIE", 2, 2, false}, {"\xC9T\xC9", 5, 5, false}, {"b", -1, 1, true},
        {"zulu", -1, 5, true},  {"", -1, 0, true},        {"\xFF", -1, 6, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.SearchSorted(c.text), c.without) << c.text;
        // Starts with the opposite of the expected value, so a search that fails to write the flag
        // is caught.
        bool notFound = !c.notFound;
        EXPECT_EQ(a.SearchSorted(c.text, &notFound), c.with) << c.text;
        EXPECT_EQ(notFound, c.notFound) << c.text;
    }
}

TEST(cTextArray, FindPrefixAndWord)
{
    cTextArray a;
    Fill(a, {"Buoy lateral", "beacon", "BUOY", "buoyant"});
    a.InsertAt("gap", 5); // element 4 holds no text and is skipped
    struct Case {
        const char* what;
        int expected;
        int result;
    };
    // Find needs the whole text, FindInOrder a prefix, and FindWord a word that ends at a blank,
    // at the end of the text or at the given extra character. The third argument of FindInOrder
    // limits the characters compared: with 1, "bxyz" matches "Buoy lateral" on the b alone, while
    // -1 uses the whole text.
    const Case cases[] = {
        {"Find buoy", 2, a.Find("buoy")},
        {"Find from 3", -1, a.Find("buoy", 3)},
        {"Find null", -1, a.Find(nullptr)},
        {"prefix buoy", 0, a.FindInOrder("buoy", 0, -1)},
        {"prefix buoy from 1", 2, a.FindInOrder("buoy", 1, -1)},
        {"prefix over 2", 0, a.FindInOrder("bxyz", 0, 1)},
        {"prefix beac", 1, a.FindInOrder("BEAC", 0, -1)},
        {"prefix gap", 5, a.FindInOrder("g", 0, -1)},
        {"word buoy", 0, a.FindWord("buoy", 0, -1, '\0')},
        {"word buoy from 1", 2, a.FindWord("buoy", 1, -1, '\0')},
        {"word buoyant only", 3, a.FindWord("buoyant", 0, -1, '\0')},
        {"word with terminator", 0, a.FindWord("buo", 0, -1, 'y')},
        {"word without terminator", -1, a.FindWord("buo", 0, -1, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    // Through an order: positions, not indexes.
    cUintArray order;
    // Reverses the four elements: position 0 stands for element 3 and position 2 for element 1.
    // Start and result are both counted in positions.
    for (std::uint32_t r : {3u, 2u, 1u, 0u})
        order.Add(&r);
    EXPECT_EQ(a.FindInOrder("buoy", 0, -1, &order), 0); // buoyant at position 0
    EXPECT_EQ(a.FindWord("buoy", 0, -1, '\0', &order), 1);
    EXPECT_EQ(a.FindInOrder("beacon", 0, -1, &order), 2);
}

TEST(cTextArray, CopiesOutliveTheSource)
{
    // Held by pointer so that the source can be destroyed before the copy is read; a copy that
    // shared its store would then fail.
    auto src = std::make_unique<cTextArray>();
    Fill(*src, {"x", "yy"});
    src->InsertAt("z", 3);
    cTextArray copy;
    copy.Add("old");
    EXPECT_TRUE(copy.CopyFrom(*src));
    src.reset();
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"x", "yy", "<none>", "z"}));
    // "x", "yy" and "z" take 2 + 3 + 2 bytes. The gap takes none, and the earlier "old" is gone.
    EXPECT_EQ(copy.StoreUsed(), 2 + 3 + 2);
    copy.RemoveAt(0);
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"yy", "<none>", "z"}));

    cTextArray again;
    again.Assign(copy);
    EXPECT_EQ(Texts(again), Texts(copy));

    // A value array is not a text array.
    cUintArray values;
    const std::uint32_t v = 5;
    values.Add(&v);
    // The other kind of array is refused before the target is touched, so its texts survive.
    EXPECT_FALSE(again.CopyFrom(values));
    EXPECT_EQ(Texts(again), Texts(copy));
}

TEST(cWTextArray, WideStore)
{
    cWTextArray w;
    w.Add(u"Kai");
    w.Add(u"\u00C6gir");
    w.Add(nullptr);
    // Sizes are in bytes, not characters: 10 units of 2 bytes, where the null text still takes one
    // unit for its terminator.
    EXPECT_EQ(w.StoreUsed(), 2 * (4 + 5 + 1));
    EXPECT_EQ(std::u16string(w.GetText(1)), u"\u00C6gir");
    EXPECT_EQ(std::u16string(w.GetText(2)), u"");
    w.RemoveAt(0);
    EXPECT_EQ(w.OffsetAt(0), 0);
    EXPECT_EQ(std::u16string(w.GetText(0)), u"\u00C6gir");
    w.SetAt(u"Ran", 1);
    EXPECT_EQ(std::u16string(w.GetText(1)), u"Ran");

    // Compares fold like the narrow texts.
    EXPECT_EQ(w.Find(u"\u00E6GIR"), 0);
    EXPECT_EQ(w.FindInOrder(u"ra", 0, -1), 1);
    cWTextArray sorted;
    // "charlie" is inserted last but lands at index 1, which pushes "delta" to 2.
    for (const char16_t* t : {u"delta", u"Alpha", u"\u0161ip", u"charlie"})
        sorted.InsertSorted(t);
    EXPECT_EQ(std::u16string(sorted.GetText(0)), u"Alpha");
    EXPECT_EQ(std::u16string(sorted.GetText(2)), u"delta");
    EXPECT_EQ(sorted.SearchSorted(u"CHARLIE"), 1);

    cWTextArray copy;
    EXPECT_TRUE(copy.CopyFrom(w));
    EXPECT_EQ(std::u16string(copy.GetText(1)), u"Ran");
    EXPECT_EQ(copy.TypeCode(), 7u);
}
