// System error texts and variant dereference.
#include "common/SystemUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Compares SystemErrorText with strerror, and checks where DerefVariant ends on chains of Variant
// references. DerefVariant returns the address of a variant in the chain, not a copy, so the tests
// compare pointers. Chains that end in null or lead back to themselves have to finish as well.
TEST(SystemErrorText, KnownAndUnknownCodes)
{
    // Code 0 counts as known and gives the system's text; 99999 and -7 are the codes that must
    // give "Unknown".
    struct Case {
        int code;
        const char* text; // null: the system's own text
    } cases[] = {
        {ENOENT, nullptr}, {EACCES, nullptr}, {0, nullptr}, {99999, "Unknown"}, {-7, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string text = "junk";
        SystemErrorText(c.code, text);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(text, std::strerror(c.code));
            EXPECT_EQ(text.find('\n'), std::string::npos);
        }
    }
}

TEST(DerefVariant, FollowsReferencesToTheInnermost)
{
    Variant value = Variant::I4(42);
    Variant ref1 = Variant::RefToVariant(&value);
    // Two steps lead from ref2 through ref1 to value, so following a single reference would not be
    // enough.
    Variant ref2 = Variant::RefToVariant(&ref1);
    Variant plain; // VT_VARIANT without VT_BYREF names its target the same way
    plain.vt = VT_VARIANT;
    plain.pvarVal = &ref2;

    EXPECT_EQ(DerefVariant(&value), &value);
    EXPECT_EQ(DerefVariant(&ref1), &value);
    EXPECT_EQ(DerefVariant(&ref2), &value);
    EXPECT_EQ(DerefVariant(&plain), &value);
    EXPECT_EQ(DerefVariant(static_cast<Variant*>(nullptr)), nullptr);
    const Variant* constRef = &ref2;
    EXPECT_EQ(DerefVariant(constRef), &value);

    plain.vt = VT_EMPTY; // the destructor must not look at the reference
}

TEST(DerefVariant, StopsAtNullAndCycles)
{
    Variant dangling = Variant::RefToVariant(nullptr);
    // With no target to go to, the result is the last variant reached, not null.
    EXPECT_EQ(DerefVariant(&dangling), &dangling);

    // The two variants name each other. Either one is accepted as the result; what matters is that
    // the call returns.
    Variant a = Variant::RefToVariant(nullptr);
    Variant b = Variant::RefToVariant(&a);
    a.pvarVal = &b;
    const Variant* end = DerefVariant(&a);
    EXPECT_TRUE(end == &a || end == &b);

    Variant self = Variant::RefToVariant(nullptr);
    self.pvarVal = &self;
    EXPECT_EQ(DerefVariant(&self), &self);
}

} // namespace
