// The conditional procedures of the look-up tables: the dispatcher by name, and what several procedures
// share.
#include "engine/present/TableConditionals.h"

#include "engine/present/ConditionalProcedures.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

#include <algorithm>
#include <cmath>

namespace present {

namespace procedures {

// Turns the name of a conditional procedure into the drawing steps it answers, and holds the
// helpers that procedures share. The first six characters of the name select a function from a
// table; that function appends steps to an empty list, which goes back to the interpreter. A step
// names its symbology as text and leaves fields at their defaults where the calling row's style is
// to stand. The helpers append and never reorder, so the instructions come out in the order the
// steps were added.
void Draw(Steps& out, std::string symbology)
{
    ProcedureStep step;
    step.symbology = std::move(symbology);
    out.push_back(std::move(step));
}

// Category and radar flag are set here in any case and so replace the row's; a priority or viewing
// group of -1 still leaves the row's value standing.
void DrawAs(Steps& out, std::string symbology, std::int32_t displayPriority, DisplayCategory category,
            std::int32_t viewingGroup, bool overRadar)
{
    ProcedureStep step;
    step.symbology = std::move(symbology);
    step.displayPriority = displayPriority;
    step.category = category;
    step.viewingGroup = viewingGroup;
    step.overRadar = overRadar;
    out.push_back(std::move(step));
}

bool AnyOf(const std::vector<std::int32_t>& list, std::initializer_list<std::int32_t> values)
{
    return std::any_of(values.begin(), values.end(),
                       [&](std::int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); });
}

// A feature without QUAPOS counts as accurate, as do values outside 2 to 9, such as 1 or 10.
bool LowAccuracy(const RenderFeature& f)
{
    const auto quality = AttrInt(f, s57::QUAPOS);
    return quality && *quality >= 2 && *quality <= 9;
}

bool RowDrawsBoundary(const LookupRow& row)
{
    return row.instruction.find("LS(") != std::string::npos ||
           row.instruction.find("LC(") != std::string::npos;
}

bool PlainBoundaries(const ProcedureCall& call)
{
    return call.row.table == LookupTable::PlainBoundaries;
}

// NaN marks that the dataset offers no contour, and the mariner's own value then stands in, so
// procedures need no NaN check on the result as far as the dataset is concerned.
double ShownSafetyContour(const ProcedureCall& call)
{
    return std::isnan(call.context.displayedSafetyContour) ? call.settings.safetyContour
                                                           : call.context.displayedSafetyContour;
}

// Each name is the prefix, a character for the digit's position and the digit itself; the symbols
// returned are meant to be drawn together at one place. A depth that is not finite gives an empty
// list.
std::vector<std::string> SoundingSymbols(const RenderFeature& f, double depth,
                                         const DisplaySettings& settings)
{
    std::vector<std::string> out;
    if (!std::isfinite(depth))
        return out;
    const std::string prefix = SoundingIsEmphasised(depth, settings) ? "SOUNDS" : "SOUNDG";
    // Takes the last digit of what it is given, so the callers below can pass 24 out of 245 and
    // get the 4.
    const auto symbol = [&](char position, long digit) {
        out.push_back(prefix + position + static_cast<char>('0' + digit % 10));
    };
    // Swept by wire drag; doubtful, unreliable, no bottom found, least depth unknown or only reported; of
    // doubtful existence or of an approximate position.
    if (AnyOf(AttrList(f, s57::TECSOU), {6}))
        out.push_back(prefix + "B1");
    if (AnyOf(AttrList(f, s57::QUASOU), {3, 4, 5, 8, 9}) || AnyOf(AttrList(f, s57::STATUS), {18}) ||
        LowAccuracy(f))
        out.push_back(prefix + "C2");

    // Digits are cut, never rounded up: tenths below 31 m, whole metres below that.
    const double magnitude = std::fabs(depth);
    // The small addition keeps a product such as 46.9999999995 from being cut to 46 tenths. A
    // depth of 12.59 still gives 125 tenths, so 12 whole metres and tenth 5.
    const long tenths = static_cast<long>(std::floor(magnitude * 10.0 + 1e-6));
    const long whole = tenths / 10;
    const long tenth = tenths % 10;
    if (whole < 10) {
        symbol('1', whole);
        if (tenth != 0)
            symbol('5', tenth);
    } else if (whole < 31 && tenth != 0) {
        // 12.5 m gives positions 2, 1 and 5 with the digits 1, 2 and 5: SOUNDG21, SOUNDG12,
        // SOUNDG55.
        symbol('2', whole / 10);
        symbol('1', whole % 10);
        symbol('5', tenth);
    } else if (whole < 100) {
        // Reached by whole depths from 10 m and by anything from 31 m: 31.7 gives SOUNDG13 and
        // SOUNDG01, its tenth dropped.
        symbol('1', whole / 10);
        symbol('0', whole % 10);
    } else if (whole < 1000) {
        symbol('2', whole / 100);
        symbol('1', whole / 10);
        symbol('0', whole);
    } else if (whole < 10000) {
        symbol('2', whole / 1000);
        symbol('1', whole / 100);
        symbol('0', whole / 10);
        symbol('4', whole);
    } else {
        symbol('3', whole / 10000);
        symbol('2', whole / 1000);
        symbol('1', whole / 100);
        symbol('0', whole / 10);
        symbol('4', whole);
    }
    // Testing the tenths as well keeps -0.04 from being marked, since it is shown as a plain 0.
    if (depth < 0.0 && tenths != 0) // a drying height
        out.push_back(prefix + "A1");
    return out;
}

// Every symbol of the number becomes a step of its own with the same point index, which keeps the
// digits at one sounding of a point set.
void Sounding(Steps& out, const RenderFeature& f, double depth, const DisplaySettings& settings,
              std::int32_t pointIndex)
{
    for (const std::string& name : SoundingSymbols(f, depth, settings)) {
        ProcedureStep step;
        step.symbology = "SY(" + name + ")";
        step.pointIndex = pointIndex;
        out.push_back(std::move(step));
    }
}

void Restrictions(const ProcedureCall& call, Steps& out)
{
    const std::string symbol = RestrictionSymbol(AttrList(call.feature, s57::RESTRN));
    if (!symbol.empty())
        Draw(out, "SY(" + symbol + ")");
}

} // namespace procedures

namespace {

using namespace procedures;
using Procedure = void (*)(const ProcedureCall&, Steps&);

struct Entry {
    std::string_view name; // without the edition digits
    Procedure run;
};

// clang-format off
const Entry kProcedures[] = {
    {"DEPARE", DepthArea},
    {"DEPCNT", DepthContour},
    {"SOUNDG", Soundings},
    {"OBSTRN", Obstruction},
    {"WRECKS", Wreck},
    {"LIGHTS", Light},
    {"RESARE", RestrictedArea},
    {"RESTRN", Restrictions},
    {"SLCONS", ShorelineConstruction},
    {"QUAPOS", PositionQuality},
    {"QUAPNT", PositionQuality},
    {"DATCVR", DataCoverage},
    {"TOPMAR", Topmark},
    {"SYMINS", SymbolInstructions},
};
// clang-format on

const Entry* Find(std::string_view procedure)
{
    // "LIGHTS05" -> "LIGHTS"; the inland tables number theirs with a letter ("TOPMARI1").
    if (procedure.size() != 8)
        return nullptr;
    const std::string_view name = procedure.substr(0, 6);
    for (const Entry& e : kProcedures)
        if (e.name == name)
            return &e;
    // Null tells an unknown name from a procedure that ran and drew nothing.
    return nullptr;
}

} // namespace

bool HasConditionalProcedure(std::string_view procedure)
{
    return Find(procedure) != nullptr;
}

// An empty list is a valid answer, meaning nothing to draw; the interpreter reports a procedure as
// missing on nullopt alone.
std::optional<std::vector<ProcedureStep>> RunConditionalProcedure(std::string_view procedure,
                                                                  const ProcedureCall& call)
{
    const Entry* e = Find(procedure);
    if (!e)
        return std::nullopt;
    Steps out;
    e->run(call, out);
    return out;
}

} // namespace present
