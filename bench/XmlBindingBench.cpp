// Parsing and writing a large weather-routing request and response (a long ocean route of many
// waypoints, each with its leg performance and weather in the response).
#include "xmlbinding/SWRoutingAcceptor.h"

#include <benchmark/benchmark.h>

namespace {

using namespace SWRouting;

// Builds the request as text, with values that vary by waypoint so the numbers are not all alike.
// Waypoint 725 gets latitude 49.275000, longitude -5.450000 and course 5.25: 725 % 360 is 5, and
// the ".25" is simply joined on as text.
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

// The root parsed from text; a parse error ends the benchmark with the context's message.
template <typename Parse> auto parseRoot(const std::string& text, benchmark::State& state, Parse parse)
{
    // The context lives only inside this function while the root goes on to the caller, so the
    // error text has to be fetched here, before the context is gone.
    xmlBStringContext c;
    c.reset();
    c.appendText(text.c_str());
    std::unique_ptr<xmlBBase> root(parse(c));
    // The unique_ptr takes over the tree the parser returns; a null one means the parse failed and
    // is passed on to the caller as null.
    if (!root)
        state.SkipWithError(c.errorText().c_str());
    return root;
}

// The caller builds the text before the call, so the loop times only the context set-up, the parse
// and the freeing of the tree, which happens at the end of each pass when root goes out of scope.
template <typename Parse> void parseBench(benchmark::State& state, const std::string& text, Parse parse)
{
    for (auto _ : state) {
        std::unique_ptr<xmlBBase> root = parseRoot(text, state, parse);
        benchmark::DoNotOptimize(root.get());
    }
    // Gives a rate in bytes a second, which makes the small and the large document comparable: a
    // falling rate at 5000 waypoints means that the cost grows faster than the text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Parses once outside the loop and writes that same tree in every pass, so parsing does not count
// in the result.
template <typename Parse> void writeBench(benchmark::State& state, const std::string& text, Parse parse)
{
    const std::unique_ptr<xmlBBase> root = parseRoot(text, state, parse);
    // parseRoot has already reported the error to the state, so there is nothing to add here.
    if (!root)
        return;
    for (auto _ : state) {
        // A new buffer for each pass, so its growth from empty is measured too and no pass appends
        // to the output of another.
        xmlBStringBuffer b;
        root->write(b, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(b.data());
    }
    // Counts the size of the text that was parsed, not of the text written, so the rate compares
    // directly with that of the matching parse benchmark.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The two benchmark templates know only xmlBBase; these functions choose which root element the
// shared acceptor parses.
const auto request = [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseRequest(c); };
const auto response = [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseResponse(c); };

void BM_ParseRoutingRequest(benchmark::State& state)
{
    parseBench(state, largeRequest(static_cast<int>(state.range(0))), request);
}
// Each Arg is a waypoint count and arrives in the benchmark as state.range(0).
BENCHMARK(BM_ParseRoutingRequest)->Arg(100)->Arg(5000);

void BM_WriteRoutingRequest(benchmark::State& state)
{
    writeBench(state, largeRequest(static_cast<int>(state.range(0))), request);
}
BENCHMARK(BM_WriteRoutingRequest)->Arg(100)->Arg(5000);

// Builds the response in the same way as the request, with performance and weather added to each
// waypoint. One number serves as course, current direction and wind direction: waypoint 400 gets
// 40 for each, with ".25" joined to the course only.
std::string largeResponse(int waypoints)
{
    std::string text =
        "<Response><responseID>R-1</responseID><requestID>1</requestID><requestType>"
        "OptimizeRoute</requestType><status>CompletedWithSuccess</status><ticketID>T-1</ticketID>"
        "<evaluatedRoute><RouteId>Ocean passage</RouteId><Waypoints>";
    for (int i = 0; i < waypoints; ++i) {
        const std::string n = std::to_string(i % 360);
        text +=
            "<PerformanceWaypoint><Lat>" + std::to_string(50.0 - i * 0.001) + "</Lat><LegCourse>" + n +
            ".25</LegCourse><LegDistance>12.5</LegDistance><LegDurationHours>0.86</LegDurationHours>"
            "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>false"
            "</LegIsTrackOptimizable><LegPerformance><DORate>0.1</DORate><EnergyConsumption>1200"
            "</EnergyConsumption><FORate>25.5</FORate><GasRate>0.5</GasRate><NBogRate>0.25</NBogRate>"
            "<PropellerRPM>88</PropellerRPM><Speed>14.5</Speed></LegPerformance><LegSpeedSetting>14.5"
            "</LegSpeedSetting><LegType>GC</LegType><LegWeather><AirPressure>1013.25</AirPressure>"
            "<OceanCurrentDir>" +
            n +
            "</OceanCurrentDir><OceanCurrentSpeed>0.5</OceanCurrentSpeed><Precipitation>0.1"
            "</Precipitation><SeaSurfaceTemperature>14.5</SeaSurfaceTemperature><SwellDir>270</SwellDir>"
            "<SwellHeight>2.5</SwellHeight><SwellMeanPeriod>9</SwellMeanPeriod><TotalSignWaveHeight>3.25"
            "</TotalSignWaveHeight><WindDir>" +
            n +
            "</WindDir><WindSpeed>18.5</WindSpeed><WindWaveDir>245</WindWaveDir><WindWaveHeight>1.5"
            "</WindWaveHeight><WindWaveMeanPeriod>5</WindWaveMeanPeriod></LegWeather><Lon>" +
            std::to_string(-4.0 - i * 0.002) + "</Lon><Name>WP " + std::to_string(i) +
            "</Name><Time>2026-12-14T05:00:00Z</Time><WaypointType>Opt</WaypointType></PerformanceWaypoint>";
    }
    // The total is fixed text: it equals 5000 legs of 12.5 and stays the same when only 100
    // waypoints are asked for.
    return text + "</Waypoints><TotalDistance>62500</TotalDistance><AverageSpeed>14.5</AverageSpeed>"
                  "</evaluatedRoute></Response>";
}

// 5,000 waypoints make about 5 MB of response.
void BM_ParseRoutingResponse(benchmark::State& state)
{
    parseBench(state, largeResponse(static_cast<int>(state.range(0))), response);
}
BENCHMARK(BM_ParseRoutingResponse)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_WriteRoutingResponse(benchmark::State& state)
{
    writeBench(state, largeResponse(static_cast<int>(state.range(0))), response);
}
BENCHMARK(BM_WriteRoutingResponse)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
