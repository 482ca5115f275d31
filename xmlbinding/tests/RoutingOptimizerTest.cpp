// Optimizer settings and explicit costs: written forms, round trips and refusals.
#include "XmlTestSupport.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace {

using namespace SWRouting;

// Requires the optSettings root before handing over to the element parser; returns null on
// refusal, with the reason in error if one is passed.
std::unique_ptr<OptimizerSettings> settings(const std::string& text, std::string* error = nullptr)
{
    return parseDocument(
        text,
        [](xmlBContext& c) {
            return c.requireTag("optSettings")
                       ? SWRoutingAcceptor_::instance().parseOptimizerSettingsElement(c)
                       : nullptr;
        },
        error);
}

// All eight costs in the order the parser requires. Both tests build on this text, so changing its
// spelling affects the expected output of one and the cut made in the other.
const std::string costs =
    "<Costs><DayCost>1000</DayCost><EarlyArrivalCost>0</EarlyArrivalCost><GasCost>0</GasCost>"
    "<HSDOCost>0</HSDOCost><HSFOCost>0</HSFOCost><LSDOCost>0</LSDOCost><LSFOCost>0</LSFOCost>"
    "<LateArrivalCost>0</LateArrivalCost></Costs>";

TEST(RoutingOptimizer, SettingsWrittenForms)
{
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // The full case shows three different treatments. A wave height limit of 0 disappears, while
    // costs of 0 are kept as 0.0. The boil-off value 1 comes back as TRUE, and the spaces around
    // the arrival time survive untouched.
    const Case cases[] = {
        {"empty form", "<optSettings/>", "<optSettings></optSettings>"},
        {"every child",
         "<optSettings><Accuracy>Low</Accuracy>" + costs +
             "<DynamicsWaveHeightTriggerLevel>4.5</DynamicsWaveHeightTriggerLevel><GeographicSpread>Narrow"
             "</GeographicSpread><IsNaturalBoilOffFree>1</IsNaturalBoilOffFree><MaxSeaTempConstraint>30"
             "</MaxSeaTempConstraint><MaxSpeed>19</MaxSpeed><MaxWaveHeightConstraint>0</"
             "MaxWaveHeightConstraint>"
             "<MinSeaTempConstraint>-2</MinSeaTempConstraint><MinSpeed>16</MinSpeed><Priority>LowestTotalCost"
             "</Priority><TargetArrivalTime> 2026-12-20 </TargetArrivalTime></optSettings>",
         "<optSettings><Accuracy>Low</Accuracy><Costs><DayCost>1000.0</DayCost><EarlyArrivalCost>0.0"
         "</EarlyArrivalCost><GasCost>0.0</GasCost><HSDOCost>0.0</HSDOCost><HSFOCost>0.0</"
         "HSFOCost><LSDOCost>0.0"
         "</LSDOCost><LSFOCost>0.0</LSFOCost><LateArrivalCost>0.0</LateArrivalCost></Costs>"
         "<DynamicsWaveHeightTriggerLevel>4.5</DynamicsWaveHeightTriggerLevel><GeographicSpread>Narrow"
         "</GeographicSpread><IsNaturalBoilOffFree>TRUE</IsNaturalBoilOffFree><MaxSeaTempConstraint>30.0"
         "</MaxSeaTempConstraint><MaxSpeed>19.0</MaxSpeed><MinSeaTempConstraint>-2.0</MinSeaTempConstraint>"
         "<MinSpeed>16.0</MinSpeed><Priority>LowestTotalCost</Priority><TargetArrivalTime> 2026-12-20 "
         "</TargetArrivalTime></optSettings>"},
        {"false boil-off is not written",
         "<optSettings><IsNaturalBoilOffFree>false</IsNaturalBoilOffFree>"
         "<Priority>FixedTargetArrivalTime</Priority></optSettings>",
         "<optSettings><Priority>FixedTargetArrivalTime</Priority></optSettings>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto e = settings(c.input, &error);
        ASSERT_TRUE(e) << error;
        EXPECT_EQ(written(*e), c.output);
        // Reads back what was just written, which also proves that the parser accepts its own
        // spelling TRUE and the expanded form of an empty element.
        auto again = settings(written(*e), &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(written(*again), c.output);
        // The clone is made from the first parsed element and owned here; its text must match
        // without any parsing in between.
        std::unique_ptr<xmlBBase> clone(e->deepClone(nullptr));
        EXPECT_EQ(written(*clone), c.output);
    }
}

TEST(RoutingOptimizer, MalformedSettingsAreRefused)
{
    std::string noGas = costs;
    // Cuts exactly one child out of the valid costs. If the literal no longer matched, find would
    // return npos and erase would throw std::out_of_range, so the test fails instead of running
    // with complete costs.
    noGas.erase(noGas.find("<GasCost>"), std::string("<GasCost>0</GasCost>").size());
    // Costs may be left out altogether, but once present they need every child, and the
    // self-closed form is refused although optSettings itself accepts it. Priority is valid in
    // value in the third case and fails for standing before Costs. In "19 kn" the number is read
    // and the rest is found where the closing tag should be.
    const std::pair<std::string, std::string> cases[] = {
        {"<optSettings>" + noGas + "</optSettings>", "String expected: <GasCost\n"},
        {"<optSettings><Priority>Cheapest</Priority></optSettings>", "String expected: </Priority>\n"},
        {"<optSettings><Priority>LowestTotalCost</Priority>" + costs + "</optSettings>",
         "String expected: </optSettings>\n"},
        {"<optSettings><MaxSpeed>19 kn</MaxSpeed></optSettings>", "String expected: </MaxSpeed>\n"},
        {"<optSettings><IsNaturalBoilOffFree>perhaps</IsNaturalBoilOffFree></optSettings>",
         "Other character expected (170)"},
        {"<optSettings><Costs/></optSettings>", "Char expected: >\n"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(settings(text, &error));
        // Compares just the beginning, since the parser may add further text after the expected
        // words.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

} // namespace
