// Parsing and writing a large weather-routing request (a long ocean route of many waypoints).
#include "xmlbinding/SWRoutingAcceptor.h"

#include <benchmark/benchmark.h>

namespace {

using namespace SWRouting;

std::string largeRequest(int waypoints)
{
    std::string text = "<?xml version=\"1.0\"?>\n<Request><requestID>1</requestID><requestType>OptimizeRoute"
                       "</requestType><route><ETD>2026-12-14T04:00:00Z</ETD><RouteSpeedSetting>14.5"
                       "</RouteSpeedSetting><Waypoints>";
    for (int i = 0; i < waypoints; ++i) {
        text += "<Waypoint><Lat>" + std::to_string(50.0 - i * 0.001) + "</Lat><LegCourse>" +
                std::to_string(i % 360) +
                ".25</LegCourse><LegDistance>12.5</LegDistance><LegIsSpeedOptimizable>"
                "true</LegIsSpeedOptimizable><LegIsTrackOptimizable>false</LegIsTrackOptimizable><LegType>GC"
                "</LegType><Lon>" +
                std::to_string(-4.0 - i * 0.002) + "</Lon><Name>WP " + std::to_string(i) +
                "</Name><StoppageDuration>0</StoppageDuration><Time>2026-12-14T05:00:00Z</Time><WaypointType>"
                "Opt</WaypointType></Waypoint>";
    }
    return text + "</Waypoints></route></Request>";
}

void BM_ParseRoutingRequest(benchmark::State& state)
{
    const std::string text = largeRequest(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xmlBStringContext c;
        c.reset();
        c.appendText(text.c_str());
        std::unique_ptr<Request> r(SWRoutingAcceptor_::instance().parseRequest(c));
        if (!r)
            state.SkipWithError(c.errorText().c_str());
        benchmark::DoNotOptimize(r.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseRoutingRequest)->Arg(100)->Arg(5000);

void BM_WriteRoutingRequest(benchmark::State& state)
{
    const std::string text = largeRequest(static_cast<int>(state.range(0)));
    xmlBStringContext c;
    c.reset();
    c.appendText(text.c_str());
    std::unique_ptr<Request> r(SWRoutingAcceptor_::instance().parseRequest(c));
    if (!r) {
        state.SkipWithError(c.errorText().c_str());
        return;
    }
    for (auto _ : state) {
        xmlBStringBuffer b;
        r->write(b, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteRoutingRequest)->Arg(100)->Arg(5000);

} // namespace
