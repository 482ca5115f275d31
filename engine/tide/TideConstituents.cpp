// Arguments and nodal corrections after the classic development of the tide-producing forces: each
// constituent is T, s, h, p, p1 multiples plus a constant, its corrections products of a few basic lunar
// terms (M2, O1, K1, ...).
#include "engine/tide/TideConstituents.h"

#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace ce::tide {

namespace {

constexpr double kRadTideConstituents = 3.14159265358979323846 / 180.0;

// The basic nodal terms.
enum class Node { M2, O1, K1, J1, OO1, Mm, Mf, K2, L2, M1, M3 };

// One factor of a constituent's correction. The pair {M2, 2} and {K1, -1} of 2MK3 gives u = 2 uM2
// - uK1 and f = fM2 squared times fK1.
struct NodeTerm {
    Node node;
    int power; // u is multiplied by it, f raised to its magnitude
};

} // namespace

// Defined outside the unnamed namespaces because the header declares ce::tide::ConstituentModel;
// inside one it would be a different type. The integers multiply hourAngle, s, h, p and p1 in that
// order.
struct ConstituentModel {
    const char* name;
    int t, s, h, p, p1;
    double offset; // degrees
    std::array<NodeTerm, 2> nodes;
    int nodeCount;
};

namespace {

// The power 0 marks an empty slot, so the node named here is not evaluated.
constexpr NodeTerm kNone{Node::M2, 0};

// nodeCount is the number of non-zero powers, and NodalCorrectionOf reads that many slots from the
// front. A single term therefore has to be passed as a, not as b.
constexpr ConstituentModel Make(const char* name, int t, int s, int h, int p, int p1, double offset,
                                NodeTerm a = kNone, NodeTerm b = kNone)
{
    return {name, t, s, h, p, p1, offset, {a, b}, (a.power != 0 ? 1 : 0) + (b.power != 0 ? 1 : 0)};
}

constexpr NodeTerm M2(int n = 1)
{
    return {Node::M2, n};
}
constexpr NodeTerm O1{Node::O1, 1};
constexpr NodeTerm K1(int n = 1)
{
    return {Node::K1, n};
}

// Names have to be in upper case, because SameName raises only the caller's letters. Purely solar
// rows such as S2 and P1 have no node term, and a compound row lists only its lunar parts: MS4 has
// M2 once and nothing for S2.
constexpr ConstituentModel kModels[] = {
    Make("SA", 0, 0, 1, 0, 0, 0.0),
    Make("SSA", 0, 0, 2, 0, 0, 0.0),
    Make("MM", 0, 1, 0, -1, 0, 0.0, {Node::Mm, 1}),
    Make("MSF", 0, 2, -2, 0, 0, 0.0, M2(-1)),
    Make("MF", 0, 2, 0, 0, 0, 0.0, {Node::Mf, 1}),
    Make("2Q1", 1, -4, 1, 2, 0, 90.0, O1),
    Make("Q1", 1, -3, 1, 1, 0, 90.0, O1),
    Make("RHO1", 1, -3, 3, -1, 0, 90.0, O1),
    Make("O1", 1, -2, 1, 0, 0, 90.0, O1),
    Make("M1", 1, -1, 1, 1, 0, -90.0, {Node::M1, 1}),
    Make("P1", 1, 0, -1, 0, 0, 90.0),
    Make("S1", 1, 0, 0, 0, 0, 0.0),
    Make("K1", 1, 0, 1, 0, 0, -90.0, K1()),
    Make("J1", 1, 1, 1, -1, 0, -90.0, {Node::J1, 1}),
    Make("OO1", 1, 2, 1, 0, 0, -90.0, {Node::OO1, 1}),
    Make("2N2", 2, -4, 2, 2, 0, 0.0, M2()),
    Make("MU2", 2, -4, 4, 0, 0, 0.0, M2()),
    Make("N2", 2, -3, 2, 1, 0, 0.0, M2()),
    Make("NU2", 2, -3, 4, -1, 0, 0.0, M2()),
    Make("M2", 2, -2, 2, 0, 0, 0.0, M2()),
    Make("LAM2", 2, -1, 0, 1, 0, 180.0, M2()),
    Make("L2", 2, -1, 2, -1, 0, 180.0, {Node::L2, 1}),
    Make("T2", 2, 0, -1, 0, 1, 0.0),
    Make("S2", 2, 0, 0, 0, 0, 0.0),
    Make("R2", 2, 0, 1, 0, -1, 180.0),
    Make("K2", 2, 0, 2, 0, 0, 0.0, {Node::K2, 1}),
    Make("2SM2", 2, 2, -2, 0, 0, 0.0, M2(-1)),
    Make("2MK3", 3, -4, 3, 0, 0, 90.0, M2(2), K1(-1)),
    Make("M3", 3, -3, 3, 0, 0, 180.0, {Node::M3, 1}),
    Make("MK3", 3, -2, 3, 0, 0, -90.0, M2(), K1()),
    Make("MN4", 4, -5, 4, 1, 0, 0.0, M2(2)),
    Make("M4", 4, -4, 4, 0, 0, 0.0, M2(2)),
    Make("MS4", 4, -2, 2, 0, 0, 0.0, M2()),
    Make("S4", 4, 0, 0, 0, 0, 0.0),
    Make("M6", 6, -6, 6, 0, 0, 0.0, M2(3)),
    Make("S6", 6, 0, 0, 0, 0, 0.0),
    Make("M8", 8, -8, 8, 0, 0, 0.0, M2(4)),
};

// The view a needs no terminating null, but b does. Both must end together, so M2 matches neither
// M nor M24.
bool SameName(std::string_view a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return i == a.size() && !b[i];
}

NodalCorrection Basic(Node node, const Astronomy& a)
{
    const double I = a.I * kRadTideConstituents;
    const double nu = a.nu * kRadTideConstituents;
    const double sinI = std::sin(I);
    const double cosHalf = std::cos(0.5 * I);
    const double sinHalf = std::sin(0.5 * I);
    const double tanHalf = std::tan(0.5 * I);
    const double uM2 = 2.0 * a.xi - 2.0 * a.nu;
    const double fM2 = std::pow(cosHalf, 4) / 0.9154;
    const double fO1 = sinI * cosHalf * cosHalf / 0.3800;
    // The perigee measured from the intersection, for L2 and M1.
    const double P = (a.p - a.xi) * kRadTideConstituents;
    switch (node) {
    case Node::M2:
        return {fM2, uM2};
    case Node::O1:
        return {fO1, 2.0 * a.xi - a.nu};
    case Node::K1:
        return {std::sqrt(0.8965 * std::pow(std::sin(2.0 * I), 2) +
                          0.6001 * std::sin(2.0 * I) * std::cos(nu) + 0.1006),
                -a.nuPrime};
    case Node::J1:
        return {std::sin(2.0 * I) / 0.7214, -a.nu};
    case Node::OO1:
        return {sinI * sinHalf * sinHalf / 0.01640, -2.0 * a.xi - a.nu};
    case Node::Mm:
        return {(2.0 / 3.0 - sinI * sinI) / 0.5021, 0.0};
    case Node::Mf:
        return {sinI * sinI / 0.1578, -2.0 * a.xi};
    case Node::K2:
        return {std::sqrt(19.0444 * std::pow(sinI, 4) + 2.7702 * sinI * sinI * std::cos(2.0 * nu) + 0.0981),
                -a.twoNuSecond};
    case Node::L2: {
        const double t2 = tanHalf * tanHalf;
        const double inverseRa = std::sqrt(1.0 - 12.0 * t2 * std::cos(2.0 * P) + 36.0 * t2 * t2);
        const double R =
            std::atan(std::sin(2.0 * P) / (1.0 / (6.0 * t2) - std::cos(2.0 * P))) / kRadTideConstituents;
        return {fM2 * inverseRa, uM2 - R};
    }
    case Node::M1: {
        const double cosI = std::cos(I);
        const double c2 = cosHalf * cosHalf;
        // This root follows the perigee: with I = 23.45 degrees it is about 1.94 at P = 0 and 0.94
        // at P = 90 degrees.
        const double inverseQa =
            std::sqrt(0.25 + 1.5 * cosI / c2 * std::cos(2.0 * P) + 2.25 * cosI * cosI / (c2 * c2));
        const double Q =
            std::atan((5.0 * cosI - 1.0) / (7.0 * cosI + 1.0) * std::tan(P)) / kRadTideConstituents;
        return {fO1 * inverseQa, a.xi - a.nu + Q};
    }
    case Node::M3:
        return {std::pow(cosHalf, 6) / 0.8758, 1.5 * uM2};
    }
    // Neutral correction (f = 1, u = 0) for a value outside the enumeration.
    return {};
}

} // namespace

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const ConstituentModel* FindConstituent(std::string_view name)
{
    // Other spellings found in harmonic constant sets.
    static constexpr std::pair<const char*, const char*> kAliases[] = {{"LDA2", "LAM2"}, {"LAMBDA2", "LAM2"}};
    // An alias is replaced by its canonical spelling before the table search. The view then refers
    // to a string literal, which outlives the call.
    for (const auto& [alias, canonical] : kAliases)
        if (SameName(name, alias))
            name = canonical;
    for (const ConstituentModel& m : kModels)
        if (SameName(name, m.name))
            return &m;
    return nullptr;
}

const char* ConstituentName(const ConstituentModel& model)
{
    return model.name;
}

// For M2 with T = 180, s = 100 and h = 50 the sum is 360 - 200 + 100 = 260 degrees.
double EquilibriumArgument(const ConstituentModel& m, const Astronomy& a)
{
    return m.t * a.hourAngle + m.s * a.s + m.h * a.h + m.p * a.p + m.p1 * a.p1 + m.offset;
}

// The time derivative of EquilibriumArgument, in which the constant offset drops out. For M2 it is
// about 30 - 2 * 0.5490 + 2 * 0.0411 = 28.984 degrees per hour.
double ConstituentSpeed(const ConstituentModel& m, const Astronomy& a)
{
    // The hour angle of the mean sun turns exactly 15 degrees an hour.
    return m.t * 15.0 + m.s * a.sSpeed + m.h * a.hSpeed + m.p * a.pSpeed + m.p1 * a.p1Speed;
}

// Starts from f = 1 and u = 0, so a constituent without node terms comes out uncorrected. The sign
// of a power acts on u alone: 2SM2, with M2 to the power -1, gets -uM2 but fM2 itself.
NodalCorrection NodalCorrectionOf(const ConstituentModel& m, const Astronomy& a)
{
    NodalCorrection result;
    for (int k = 0; k < m.nodeCount; ++k) {
        const NodeTerm term = m.nodes[static_cast<std::size_t>(k)];
        const NodalCorrection basic = Basic(term.node, a);
        result.u += term.power * basic.u;
        result.f *= std::pow(basic.f, std::abs(term.power));
    }
    return result;
}

} // namespace ce::tide
