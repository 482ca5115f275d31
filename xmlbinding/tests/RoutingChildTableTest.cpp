// Which numbers the routing elements write: required ones always (the leg values only when a number),
// optional ones by their flag or when not 0 and a number, the leg settings when not 0.
#include "XmlTestSupport.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <functional>
#include <limits>

namespace {

using namespace SWRouting;

// NaN compares unequal to 0, so a bare "not 0" test would let it through; the cases that use it
// show that the writer also checks for a number.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

TEST(RoutingChildTable, NumbersAreWrittenAsTheirRowSays)
{
    struct Case {
        const char* name;
        // Builds a fresh element for its case, handed back through the base class so that one loop
        // can write elements of different types.
        std::function<std::unique_ptr<xmlBBase>()> make;
        // A case that expects absence gives just the opening tag, so a child written with whatever
        // value would still be found.
        const char* text; // written or not
        bool written;
    };
    const Case cases[] = {
        {"required number at 0", [] { return std::make_unique<VesselPosition>(); }, "<X>0.0</X>", true},
        {"leg value at 0", [] { return std::make_unique<Performance>(); }, "<Speed>0.0</Speed>", true},
        {"leg value not a number",
         [] {
             auto p = std::make_unique<Performance>();
             p->Speed = notANumber;
             return p;
         },
         "<Speed>", false},
        {"optional number at 0", [] { return std::make_unique<DynStabCriteria>(); }, "<WaveHeight>", false},
        {"optional number not a number",
         [] {
             auto d = std::make_unique<DynStabCriteria>();
             d->WaveHeight = notANumber;
             return d;
         },
         "<WaveHeight>", false},
        {"optional number given",
         [] {
             auto d = std::make_unique<DynStabCriteria>();
             d->WaveHeight = 2;
             return d;
         },
         "<WaveHeight>2.0</WaveHeight>", true},
        {"flagged number at 0",
         [] {
             // The flag decides here: 0 with the flag is written as 0.0, while the next case sets
             // 5 without the flag and gets nothing.
             auto r = std::make_unique<EvaluatedRoute>();
             r->hasTotalDistance = 1;
             return r;
         },
         "<TotalDistance>0.0</TotalDistance>", true},
        {"number without its flag",
         [] {
             auto r = std::make_unique<EvaluatedRoute>();
             r->TotalDistance = 5;
             return r;
         },
         "<TotalDistance>", false},
        {"flagged containers at 0",
         [] {
             // Unlike the total distance, the flag alone is not enough for this child: at 0 it
             // stays out even when marked present.
             auto b = std::make_unique<BasicLoadingCondition>();
             b->NoOfContainersInStackPresent = 1;
             return b;
         },
         "<NoOfContainersInStack>", false},
        {"leg setting at 0", [] { return std::make_unique<PerformanceWaypoint>(); }, "<LegPowerSetting>",
         false},
        {"leg setting given",
         [] {
             auto w = std::make_unique<PerformanceWaypoint>();
             w->LegRpmSetting = 90;
             return w;
         },
         "<LegRpmSetting>90.0</LegRpmSetting>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<xmlBBase> e = c.make();
        EXPECT_EQ(written(*e).find(c.text) != std::string::npos, c.written) << written(*e);
        // deepClone returns a raw pointer that the caller must own. Comparing written forms shows
        // that the clone kept both the values and the flags that decide what is written.
        std::unique_ptr<xmlBBase> clone(e->deepClone(nullptr));
        EXPECT_EQ(written(*clone), written(*e));
    }
}

} // namespace
