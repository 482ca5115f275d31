// The conditional procedures of the look-up tables. The engine's class rules already hold the logic of
// several of them (depth areas and contours, soundings, lights, hazards, restricted areas, shoreline
// constructions, coverage, quality of position); a procedure runs that code for the classes it covers.
#include "platform/chartengine/present/TableConditionals.h"

#include "platform/chartengine/import/S57Dictionary.h"
#include "platform/chartengine/present/FeatureAttributes.h"
#include "platform/chartengine/present/RuleBuilders.h"
#include "platform/chartengine/present/S57Codes.h"

#include <algorithm>
#include <initializer_list>

#include <QString>

namespace present {

namespace {

using namespace s57;

struct Procedure {
    std::string_view name; // without the edition digits
    std::initializer_list<std::int32_t> classes;
    bool pointsToo = true; // the class rule's points are the procedure's too
};

// clang-format off
const Procedure kProcedures[] = {
    {"DEPARE", {DEPARE, DRGARE}},
    {"DEPCNT", {DEPCNT, DEPARE}},
    {"SOUNDG", {SOUNDG}},
    {"LIGHTS", {LIGHTS}},
    {"OBSTRN", {OBSTRN, UWTROC}},
    {"WRECKS", {WRECKS}},
    {"RESARE", {RESARE}},
    {"SLCONS", {SLCONS}, false},
    {"DATCVR", {M_COVR}},
    {"QUAPOS", {COALNE, LNDARE}, false},
};
// clang-format on

const Procedure* Find(std::string_view procedure)
{
    // "LIGHTS05" -> "LIGHTS": the last two characters number the procedure's edition.
    const std::string_view name =
        procedure.size() > 2 ? procedure.substr(0, procedure.size() - 2) : procedure;
    for (const Procedure& p : kProcedures)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace

bool HasConditionalProcedure(std::string_view procedure)
{
    return Find(procedure) != nullptr || procedure == "RESTRN01" || procedure == "SYMINS01";
}

std::string RestrictionSymbol(const std::vector<std::int32_t>& restrictions)
{
    const auto any = [&](std::initializer_list<std::int32_t> values) {
        return std::any_of(values.begin(), values.end(), [&](std::int32_t v) {
            return std::find(restrictions.begin(), restrictions.end(), v) != restrictions.end();
        });
    };
    if (restrictions.empty())
        return {};
    // Restrictions that call for caution (no wake, discharging, lightering, dragging, stopping, landing,
    // speed) and those that are information (dredging, diving, construction, exploration, drilling,
    // artefacts).
    const auto caution = {13, 16, 17, 23, 24, 25, 26, 27};
    const auto information = {9, 10, 11, 12, 15, 18, 19, 20, 21, 22};
    const auto symbol = [&](const char* base, bool withCaution, bool withInformation) {
        return std::string(base) + (withCaution ? "61" : withInformation ? "71" : "51");
    };
    if (any({7, 8, 14})) // entry prohibited or restricted, area to be avoided
        return symbol("ENTRES", any({1, 2, 3, 4, 5, 6}) || any(caution), any(information));
    if (any({1, 2})) // anchoring
        return symbol("ACHRES", any({3, 4, 5, 6}) || any(caution), any(information));
    if (any({3, 4, 5, 6})) // fishing or trawling
        return symbol("FSHRES", any(caution), any(information));
    if (any(caution))
        return "CTYARE51";
    if (any(information))
        return "INFARE51";
    return "RSRDEF51";
}

std::optional<std::string> ConditionalSymbology(std::string_view procedure, const RenderFeature& f)
{
    // On a point, the quality of its position: the low-accuracy mark when it is only approximate.
    if ((procedure == "QUAPOS01" || procedure == "SLCONS03") && f.geometry == kGeoMetricsNode)
        return rules::ApproximatePosition(f) ? "SY(LOWACC01)" : std::string();
    // A new object class: the instructions its SYMINS attribute carries, else the new-object marks.
    if (procedure == "SYMINS01") {
        const ce::S57AttributeInfo* symins = ce::S57Dictionary::Instance().AttributeByAcronym("SYMINS");
        const std::u16string given = symins ? AttrText(f, symins->code) : std::u16string();
        const QString instructions = QString::fromStdU16String(given).trimmed();
        if (!instructions.isEmpty())
            return instructions.toStdString();
        switch (f.geometry) {
        case kGeoMetricsLine:
            return std::string("LC(NEWOBJ01)");
        case kGeoMetricsArea:
            return std::string("SY(NEWOBJ01);LS(DASH,2,CHMGD)");
        default:
            return std::string("SY(NEWOBJ01)");
        }
    }
    if (procedure == "RESTRN01") {
        const std::string symbol = RestrictionSymbol(AttrList(f, RESTRN));
        return symbol.empty() ? std::string() : "SY(" + symbol + ")";
    }
    return std::nullopt;
}

bool RunConditionalProcedure(std::string_view procedure, const RenderFeature& f, const DisplaySettings& s,
                             const FeatureContext& c, std::vector<Instruction>& out)
{
    const Procedure* p = Find(procedure);
    if (!p || std::find(p->classes.begin(), p->classes.end(), f.objl) == p->classes.end())
        return false;
    if (!p->pointsToo && f.geometry == kGeoMetricsNode)
        return false;
    std::vector<Instruction> drawn = Symbolise(f, s, c);
    out.insert(out.end(), std::make_move_iterator(drawn.begin()), std::make_move_iterator(drawn.end()));
    return true;
}

} // namespace present
