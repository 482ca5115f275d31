// Loading the packet-capture library by name: present, absent, and a library without its entry points.
#include "platform/pcap/PcapLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(PcapLibraryTest, LoadsByNameAndFindsEveryEntryPoint)
{
    PcapLibrary library;
    if (!library.Load())
        GTEST_SKIP() << "the packet-capture library is not installed";
    EXPECT_TRUE(library.Loaded());
    EXPECT_NE(library.Api().next_ex, nullptr);
    EXPECT_NE(library.Api().close, nullptr);
    EXPECT_TRUE(library.Unload());
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Api().next_ex, nullptr);
}

TEST(PcapLibraryTest, AbsentOrIncompleteLibraryCountsAsNotInstalled)
{
    struct Case {
        std::vector<std::string> names;
    } cases[] = {
        {{"libcorvi3-no-such-capture-library.so"}},
        {{}},
        // A library that opens but carries none of the entry points.
        {{"libz.so.1"}},
    };
    for (const Case& c : cases) {
        PcapLibrary library;
        EXPECT_FALSE(library.Load(c.names)) << (c.names.empty() ? "" : c.names.front());
        EXPECT_FALSE(library.Loaded());
        EXPECT_EQ(library.Api().findalldevs, nullptr);
        EXPECT_TRUE(library.Unload());
    }
}

} // namespace
