// The route summary: one or two routes side by side, the better value of a pair marked, saved amounts,
// section rows, and the answers it cannot summarise.
#include "RoutingAnswerText.h"
#include "routing/RouteSummary.h"
#include "routing/SWRoutingManager.h"

#include <gtest/gtest.h>

namespace {

using routing_test::Leg;
using ValuesRouteSummaryTest = std::map<std::string, double>;

// Owns the two parsed documents. Source hands out raw pointers into them, so the object must
// outlive any RouteSummarySource taken from it; the tests therefore keep it in a named local.
struct AnswerRouteSummaryTest {
    std::unique_ptr<SWRouting::Response> response;
    std::unique_ptr<SWRouting::Request> request;
    RouteSummarySource Source(int slot) const { return {response.get(), request.get(), slot}; }
};

// Builds a matching answer and request for a passage of one degree of longitude along 50N. The oil
// rate stands on the first leg alone, and with the default arrival the passage lasts 24 hours, so
// a rate of 24 gives 24.0 t.
AnswerRouteSummaryTest MakeAnswer(const std::string& type, double doRate,
                                  const std::string& arrival = "2026-03-02T00:00:00",
                                  const std::string& totals = {}, const std::string& priority = {},
                                  const std::string& optExtra = {}, const std::string& afterPriority = {})
{
    const std::vector<Leg> legs = {{50, -4, "2026-03-01T00:00:00",
                                    ValuesRouteSummaryTest{{"Speed", 12}, {"DORate", doRate}}, std::nullopt},
                                   {50, -3, arrival, ValuesRouteSummaryTest{{"Speed", 12}}, std::nullopt}};
    // The route name carries the ending "(evaluated)" whatever the type is, so the tests can tell
    // which kinds of answer lose it in the summary.
    AnswerRouteSummaryTest a{routing_test::ParseAnswer(routing_test::AnswerDocument(
                                 "9", type, "Route A (evaluated)", legs, totals)),
                             routing_test::ParseRequest(routing_test::RequestDocument(
                                 "9", type, priority, optExtra, afterPriority))};
    // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that returns
    // a value; a failed parse is recorded and the null pointer travels on.
    EXPECT_TRUE(a.response);
    EXPECT_TRUE(a.request);
    return a;
}

// The row of a title: its two cells and its mark; the row must exist.
struct Row {
    std::string v1, v2;
    int mark;
};
// Takes the first row with the title. With one route the route2 column is empty, so the index is
// checked against its size and the second cell comes back as an empty text.
Row Find(const RouteSummary& s, const std::string& title)
{
    for (std::size_t i = 0; i < s.titles.size(); ++i)
        if (s.titles[i].toStdString() == title)
            return {s.route1[i].toStdString(), i < s.route2.size() ? s.route2[i].toStdString() : "", s.marks[i]};
    // A missing row fails the test but does not stop it; the caller goes on with empty cells and
    // mark 0.
    ADD_FAILURE() << "no row " << title;
    return {};
}

// Looks for a title without recording a failure, which Find would do, so the absence of a row can
// be tested.
bool Has(const RouteSummary& s, const std::string& title)
{
    for (const QString& t : s.titles)
        if (t.toStdString() == title)
            return true;
    return false;
}

TEST(RouteSummary, OneRouteInTheSecondSlot)
{
    const AnswerRouteSummaryTest a = MakeAnswer("EvaluateRoute", 24);
    RouteSummary s;
    ASSERT_TRUE(BuildRouteSummary(a.Source(2), nullptr, 2, s));
    EXPECT_TRUE(s.route2.empty());
    EXPECT_EQ(s.route1[0].toStdString(), "Route 2 (Evaluated)");
    EXPECT_EQ(Find(s, "Route name").v1, "Route A") << "the ending of an evaluation is dropped";
    // 24 t a day over the one day between departure and arrival.
    EXPECT_EQ(Find(s, "MDO cons.").v1, "24.0 t");
    EXPECT_EQ(Find(s, "MDO rate").v1, "24.0 t/24h (avg)");
    EXPECT_FALSE(Has(s, "MDO saved"));
    // On a sphere this would be 60 x cos 50 = 38.57 NM; the expected 38.71 is slightly longer. The
    // documents give a leg distance of 0, so the figure has to come from the positions.
    EXPECT_EQ(Find(s, "Distance").v1, "38.71 NM") << "rhumb line over one degree of longitude at 50N";
    EXPECT_EQ(Find(s, "Duration").v1, "1 days");
    // Evaluated only: the table ends with the loading section.
    EXPECT_EQ(s.titles.back().toStdString(), "TPI");
    EXPECT_EQ(Find(s, "Draught").v1, "9.29 m");
    // Mark 1 stands for the first route being the better one, which makes no sense without a
    // second route.
    for (int m : s.marks)
        EXPECT_NE(m, 1);
}

TEST(RouteSummary, ComparedConsumptionMarksTheBetterRoute)
{
    // Marks name the better route: 1, 2, or 0 for neither. A rate of zero leaves its cell blank.
    // For 30 against 24 the second route saves 6 t, and 6 / 30 is 20 %, written in the second cell
    // of the saved row.
    const struct {
        double mdo1, mdo2;
        Row cons, saved;
        bool savedRow;
    } cases[] = {
        {24, 24, {"24.0 t", "24.0 t", 2}, {"0.0 t  (0.0 %)", "", 1}, true},
        {0, 24, {"", "24.0 t", 1}, {"24.0 t  (100.0 %)", "", 1}, true},
        {24, 0, {"24.0 t", "", 0}, {}, false},
        {30, 24, {"30.0 t", "24.0 t", 2}, {"", "6.0 t  (20.0 %)", 2}, true},
    };
    for (const auto& c : cases) {
        const AnswerRouteSummaryTest a = MakeAnswer("EvaluateRoute", c.mdo1),
                                     b = MakeAnswer("EvaluateRoute", c.mdo2);
        // The second route is passed by address, so it needs a named object that lives through the
        // call.
        const RouteSummarySource second = b.Source(2);
        RouteSummary s;
        ASSERT_TRUE(BuildRouteSummary(a.Source(1), &second, 1, s));
        const Row cons = Find(s, "MDO cons.");
        EXPECT_EQ(cons.v1, c.cons.v1) << c.mdo1 << "/" << c.mdo2;
        EXPECT_EQ(cons.v2, c.cons.v2) << c.mdo1 << "/" << c.mdo2;
        EXPECT_EQ(cons.mark, c.cons.mark) << c.mdo1 << "/" << c.mdo2;
        // Checked before Find is called, as Find would report a missing row as a further failure.
        ASSERT_EQ(Has(s, "MDO saved"), c.savedRow);
        if (c.savedRow) {
            const Row saved = Find(s, "MDO saved");
            EXPECT_EQ(saved.v1, c.saved.v1);
            EXPECT_EQ(saved.v2, c.saved.v2);
            EXPECT_EQ(saved.mark, c.saved.mark);
        }
    }
}

TEST(RouteSummary, OptimizerPrioritiesDecideArrivalAndDuration)
{
    // Goes in after Priority, while Accuracy and MaxSpeed go in before it, which keeps the
    // settings in alphabetical order.
    const std::string target = "<TargetArrivalTime>2026-03-02T00:00:00</TargetArrivalTime>";
    // Route 1 arrives 6 hours after the target, route 2 4 hours before it.
    const AnswerRouteSummaryTest a =
        MakeAnswer("OptimizeRoute", 24, "2026-03-02T06:00:00", {}, "FixedTargetArrivalTime",
                   "<Accuracy>High</Accuracy><MaxSpeed>19</MaxSpeed>", target);
    // This passage takes 20 hours against 30 for the first one, so it is also the better one by
    // duration.
    const AnswerRouteSummaryTest b =
        MakeAnswer("OptimizeRoute", 24, "2026-03-01T20:00:00", {}, "ShortestSailingTime");
    const RouteSummarySource second = b.Source(2);
    RouteSummary s1;
    // The third argument picks the route whose priority decides the marks. Route 1 aims at a
    // target time, so arrival is marked: 4 hours off beats 6 hours off.
    ASSERT_TRUE(BuildRouteSummary(a.Source(1), &second, 1, s1));
    EXPECT_EQ(Find(s1, "Arrival").mark, 2) << "nearer the target time";
    EXPECT_EQ(Find(s1, "Duration").mark, 0);
    EXPECT_FALSE(Find(s1, "Target ETA").v1.empty());
    // A setting that one request alone gives keeps its row, with a blank cell for the other route.
    EXPECT_EQ(Find(s1, "Target ETA").v2, "");
    EXPECT_EQ(Find(s1, "Priority").v1, "Target arrival time");
    EXPECT_EQ(Find(s1, "Priority").v2, "Shortest sailing time");
    EXPECT_EQ(Find(s1, "Max speed").v1, "19.0 kn");
    EXPECT_EQ(Find(s1, "Max speed").v2, "");
    EXPECT_EQ(Find(s1, "Accuracy").v1, "High");
    // Neither request gives a day cost, so the row is left out altogether.
    EXPECT_FALSE(Has(s1, "Day cost"));
    RouteSummary s2;
    // The same two routes with route 2 deciding: its priority is the sailing time, so the mark
    // moves from arrival to duration.
    ASSERT_TRUE(BuildRouteSummary(a.Source(1), &second, 2, s2));
    EXPECT_EQ(Find(s2, "Duration").mark, 2) << "the shorter passage";
    EXPECT_EQ(Find(s2, "Arrival").mark, 0);
    EXPECT_EQ(Find(s2, "Route name").v1, "Route A (evaluated)") << "only an evaluation loses the ending";
}

TEST(RouteSummary, AnswersThatCannotBeSummarised)
{
    // Departure equals arrival without an average speed: no average can be worked out.
    const AnswerRouteSummaryTest still = MakeAnswer("EvaluateRoute", 0, "2026-03-01T00:00:00");
    // Reused for the builds below, so a successful build must replace the rows of the one before;
    // the heading check further down depends on that.
    RouteSummary s;
    EXPECT_FALSE(BuildRouteSummary(still.Source(1), nullptr, 1, s));
    const AnswerRouteSummaryTest given =
        MakeAnswer("EvaluateRoute", 0, "2026-03-01T00:00:00", "<AverageSpeed>11.5</AverageSpeed>");
    // The times are still equal, but the answer brings its own average speed, which is used
    // instead of distance over time.
    ASSERT_TRUE(BuildRouteSummary(given.Source(1), nullptr, 1, s));
    EXPECT_EQ(Find(s, "Avg. speed").v1, "11.5 kn");
    // A kind of answer other than an evaluation is headed as optimised.
    const AnswerRouteSummaryTest dyn = MakeAnswer("EvaluateRouteWithDynamics", 24);
    ASSERT_TRUE(BuildRouteSummary(dyn.Source(1), nullptr, 1, s));
    EXPECT_EQ(s.route1[0].toStdString(), "Route 1 (Optimized)");
    EXPECT_FALSE(Has(s, "Priority")) << "only optimisations carry settings";
    const RouteSummarySource none{};
    // A source without documents must be refused, not followed through its null pointers.
    EXPECT_FALSE(BuildRouteSummary(none, nullptr, 1, s));
}

} // namespace
