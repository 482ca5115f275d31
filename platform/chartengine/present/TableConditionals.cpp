// The conditional procedures of the look-up tables. The engine's class rules already hold the logic of
// several of them (depth areas and contours, soundings, lights, hazards, restricted areas, shoreline
// constructions, coverage, quality of position); a procedure runs that code for the classes it covers.
#include "platform/chartengine/present/TableConditionals.h"

#include "platform/chartengine/present/S57Codes.h"

#include <algorithm>
#include <initializer_list>

namespace present {

namespace {

using namespace s57;

struct Procedure {
    std::string_view name; // without the edition digits
    std::initializer_list<std::int32_t> classes;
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
    {"SLCONS", {SLCONS}},
    {"DATCVR", {M_COVR}},
    {"QUAPOS", {COALNE, LNDARE}},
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
    return Find(procedure) != nullptr;
}

bool RunConditionalProcedure(std::string_view procedure, const RenderFeature& f, const DisplaySettings& s,
                             const FeatureContext& c, std::vector<Instruction>& out)
{
    const Procedure* p = Find(procedure);
    if (!p || std::find(p->classes.begin(), p->classes.end(), f.objl) == p->classes.end())
        return false;
    std::vector<Instruction> drawn = Symbolise(f, s, c);
    out.insert(out.end(), std::make_move_iterator(drawn.begin()), std::make_move_iterator(drawn.end()));
    return true;
}

} // namespace present
