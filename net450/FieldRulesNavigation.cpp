// Field checkers of position, time, heading, speed, depth and weather sentences.
#include "net450/FieldRules.h"

#include "net450/TalkerFormatterTables.h"

#include <climits>

namespace fieldrules {

namespace {

// An empty field passes; otherwise the kind must hold.
bool OptFieldRulesNavigation(const FieldWalk& f, bool ok)
{
    // The caller works out ok before this runs, so the kind checks are also called on empty fields
    // and their result is then ignored.
    return f.Empty() || ok;
}

// Compared with id.talkerCode in CheckGns, where it keeps this talker out of the no-fix branch. It
// has to agree with the numbering that fills talkerCode.
constexpr int kTalkerGn = 25;

} // namespace

// One pass consumes the tokenizer, so nothing can be read again. Flags set at a value field (lat,
// lon, height, separation) are used at the unit field that follows it, which is why the cases
// depend on field order.
bool CheckGga(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool lat = false, lon = false, height = false, separation = false;
    char quality = 0;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsTime(f));
            break;
        case 2:
            ok = OptFieldRulesNavigation(f, IsLatitude(f));
            lat = !f.Empty();
            break;
        case 3:
            ok = IsUnitOf(f, lat, "NS");
            break;
        case 4:
            ok = OptFieldRulesNavigation(f, IsLongitude(f));
            lon = !f.Empty();
            break;
        case 5:
            ok = IsUnitOf(f, lon, "EW");
            break;
        case 6:
            ok = IsDigitIn(f, '0', '8');
            // Stays 0 when the digit is refused, so field[0] is read only from a field of exactly
            // one character. Field 13 looks at it again.
            quality = ok ? f.field[0] : 0;
            // Only quality '0' may come without a position. With fields 2 to 5 empty, '0' passes
            // and '1' fails here.
            ok = ok && (quality == '0' || (lat && lon));
            break;
        case 7:
            // The length limit turns away padded counts such as 012, whatever their value.
            ok = OptFieldRulesNavigation(f, f.length <= 2 && IntIn(f, 0, 12));
            break;
        case 8:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            break;
        case 9:
            ok = OptFieldRulesNavigation(f, IsDecimal(f));
            height = !f.Empty();
            break;
        case 10:
            ok = IsUnitOf(f, height, "M");
            break;
        case 11:
            ok = OptFieldRulesNavigation(f, IsDecimal(f));
            separation = !f.Empty();
            break;
        case 12:
            ok = IsUnitOf(f, separation, "M");
            break;
        case 13:
            // May be filled only when field 6 was '2'; with any other quality it has to be empty.
            ok = OptFieldRulesNavigation(f, quality == '2' && IsDecimal(f, false));
            break;
        case 14:
            ok = OptFieldRulesNavigation(f, f.length <= 4 && IntIn(f, 0, 1023));
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    // After the loop, index is the number of fields read, since Next raises it only when it finds
    // one. Thirteen fields fail, while fields beyond the fourteenth pass unchecked through the
    // default case.
    return f.index >= 14;
}

// The position flags from fields 1 and 3 serve twice: for the hemisphere letters right after them
// and for the mode letter in field 7.
bool CheckGll(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool lat = false, lon = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsLatitude(f));
            lat = !f.Empty();
            break;
        case 2:
            ok = IsUnitOf(f, lat, "NS");
            break;
        case 3:
            ok = OptFieldRulesNavigation(f, IsLongitude(f));
            lon = !f.Empty();
            break;
        case 4:
            ok = IsUnitOf(f, lon, "EW");
            break;
        case 5:
            ok = OptFieldRulesNavigation(f, IsTime(f));
            break;
        case 6:
            ok = OneOf(f, "AV");
            break;
        case 7:
            // Any mode but 'N' claims a position, so both coordinates must have been filled. OneOf
            // comes first so that field[0] is looked at only once the letter is accepted.
            ok = OneOf(f, "ADEMSN") && (f.field[0] == 'N' || (lat && lon));
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 7;
}

// Same scheme as CheckGga, with a third value and letter pair in fields 10 and 11. Status, mode
// and field 13 have no empty-field exemption here, unlike the values.
bool CheckRmc(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool lat = false, lon = false, variation = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsTime(f));
            break;
        case 2:
            ok = OneOf(f, "AV");
            break;
        case 3:
            ok = OptFieldRulesNavigation(f, IsLatitude(f));
            lat = !f.Empty();
            break;
        case 4:
            ok = IsUnitOf(f, lat, "NS");
            break;
        case 5:
            ok = OptFieldRulesNavigation(f, IsLongitude(f));
            lon = !f.Empty();
            break;
        case 6:
            ok = IsUnitOf(f, lon, "EW");
            break;
        case 7:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            break;
        case 8:
            ok = OptFieldRulesNavigation(f, IsAngle(f));
            break;
        case 9:
            // Reads ddmmyy by position: 310524 gives day 31, month 05 and year 24. The full int
            // range on the last two characters asks only for an integer, and day and month are
            // judged apart, so 310224 passes as well.
            ok = OptFieldRulesNavigation(f, f.length == 6 && IntIn(f, 0, 2, 1, 31) && IntIn(f, 2, 4, 1, 12) &&
                                                IntIn(f, 4, 6, INT_MIN, INT_MAX));
            break;
        case 10:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            variation = !f.Empty();
            break;
        case 11:
            ok = IsUnitOf(f, variation, "EW");
            break;
        case 12:
            // As in CheckGll, only 'N' goes without both coordinates.
            ok = OneOf(f, "ADEFMNPRS") && (f.field[0] == 'N' || (lat && lon));
            break;
        case 13:
            ok = OneOf(f, "SCUV");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 13;
}

// Works in two stages: each field is checked for its kind as it arrives, then field 13 triggers
// the rules that link fields to each other. Those rules need the presence of nearly every field,
// hence the array in place of single flags.
bool CheckGns(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    // Indexed by field number, so slot 0 stays unused and 13 is the last valid index. The store
    // further down is guarded by the same limit.
    bool present[14] = {};
    int modes = 0, notN = 0, dModes = 0;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsTime(f));
            break;
        case 2:
            ok = OptFieldRulesNavigation(f, IsLatitude(f));
            break;
        case 3:
            // Slot 2 was filled at the end of the pass for field 2, so it is already settled here.
            ok = IsUnitOf(f, present[2], "NS");
            break;
        case 4:
            ok = OptFieldRulesNavigation(f, IsLongitude(f));
            break;
        case 5:
            ok = IsUnitOf(f, present[4], "EW");
            break;
        case 6:
            // Each character is the mode of one system. The loop ends at the first letter outside
            // the set, and an empty field passes with all counts at 0. For DAN the counts become
            // modes 3, notN 2, dModes 1.
            for (int i = 0; i < f.length && ok; ++i) {
                ok = std::strchr("ADEFMNPRS", f.field[i]) != nullptr;
                ++modes;
                notN += f.field[i] != 'N';
                dModes += f.field[i] == 'D';
            }
            break;
        case 7:
            ok = OptFieldRulesNavigation(f, f.length <= 2 && IntIn(f, 0, 99));
            break;
        case 8:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            break;
        case 9:
        case 10:
            ok = OptFieldRulesNavigation(f, IsDecimal(f));
            break;
        case 11:
        case 12:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            break;
        case 13:
            ok = OptFieldRulesNavigation(f, OneOf(f, "SCUV"));
            break;
        default:
            break;
        }
        if (!ok)
            return false;
        // Must come before the linked rules below, because they read slot 13 in the same pass.
        if (f.index <= 13)
            present[f.index] = !f.Empty();
        // Runs once, at the last field the rules need. A shorter sentence never gets here and is
        // refused by the count at the end.
        if (f.index == 13) {
            // Fields 1, 7, 11 and 12 are left out on purpose: they may still be filled in a
            // sentence without a fix, and the branch below asks for some of them.
            const bool noFix = !present[2] && !present[3] && !present[4] && !present[5] && !present[6] &&
                               !present[8] && !present[9] && !present[10];
            // Another talker may leave the fix fields empty, but then has to give the time and at
            // least one of fields 7, 11 and 12.
            if (id.talkerCode != kTalkerGn && noFix) {
                if (!present[1] || !(present[7] || present[11] || present[12]))
                    return false;
            } else {
                // Also reached by kTalkerGn without a fix. Field 6 is empty in that case, so such
                // a sentence is refused here.
                if (!present[6] || !present[13])
                    return false;
                // One mode other than 'N' is enough to require both coordinates; NNN may leave
                // them out.
                if (notN > 0 && (!present[2] || !present[4]))
                    return false;
                // Fields 11 and 12 may be filled only when exactly one mode is 'D'. DA allows
                // them, while AA and DD require both to be empty.
                if (!(modes > 0 && dModes == 1) && (present[11] || present[12]))
                    return false;
            }
        }
    }
    return f.index >= 13;
}

// Field 1 decides how strict the rest is: the code 999 makes fields 3 to 7 mandatory, any other
// code leaves them optional.
bool CheckDtm(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool user = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, f.length == 3 && IsUpperAlnum(f));
            // Set even before ok is judged, which does no harm because a failing field ends the
            // walk. The length test keeps longer codes that begin with 999 from matching.
            user = f.length == 3 && std::strncmp(f.field, "999", 3) == 0;
            break;
        case 2:
            ok = OptFieldRulesNavigation(f, f.length == 1 && IsUpperAlnum(f));
            break;
        case 3:
        case 5:
            // Both offsets are checked without a sign because the letter in the next field gives
            // the direction. Field 7 has no such letter and takes a signed value.
            ok = user ? !f.Empty() && IsDecimal(f, false) : OptFieldRulesNavigation(f, IsDecimal(f, false));
            break;
        case 4:
            ok = user ? OneOf(f, "NS") : OptFieldRulesNavigation(f, OneOf(f, "NS"));
            break;
        case 6:
            ok = user ? OneOf(f, "EW") : OptFieldRulesNavigation(f, OneOf(f, "EW"));
            break;
        case 7:
            ok = user ? !f.Empty() && IsDecimal(f) : OptFieldRulesNavigation(f, IsDecimal(f));
            break;
        case 8:
            // Any three characters pass; the code is not compared with a list.
            ok = OptFieldRulesNavigation(f, f.length == 3);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 8;
}

bool CheckZda(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    int dateParts = 0;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsTime(f));
            break;
        case 2:
            ok = OptFieldRulesNavigation(f, FixedIntIn(f, 2, 1, 31));
            dateParts += !f.Empty();
            break;
        case 3:
            ok = OptFieldRulesNavigation(f, FixedIntIn(f, 2, 1, 12));
            dateParts += !f.Empty();
            break;
        case 4:
            ok = OptFieldRulesNavigation(f, f.length == 4 && IsInt(f, false));
            dateParts += !f.Empty();
            // Day, month and year come together or not at all. The count is complete only at field
            // 4: a day and month without a year give 2 and fail.
            ok = ok && (dateParts == 0 || dateParts == 3);
            break;
        case 5:
            // The sign takes a character of its own, so a negative hour is three long, as in -05,
            // and a positive one two, as in 05. The lower range ends at 0 so that -00 can go with
            // minutes in field 6.
            if (!f.Empty() && f.field[0] == '-')
                ok = FixedIntIn(f, 3, -13, 0);
            else
                ok = OptFieldRulesNavigation(f, FixedIntIn(f, 2, 0, 13));
            break;
        case 6:
            ok = OptFieldRulesNavigation(f, FixedIntIn(f, 2, 0, 59));
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 6;
}

// No field goes through the empty-field exemption, so all five must be filled. The last may hold
// any text.
bool CheckWpl(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = IsLatitude(f);
            break;
        case 2:
            ok = OneOf(f, "NS");
            break;
        case 3:
            ok = IsLongitude(f);
            break;
        case 4:
            ok = OneOf(f, "EW");
            break;
        case 5:
            ok = !f.Empty();
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 5;
}

// Open-ended: after the first group and the time, every further field is an optional group of four
// hex digits, in any number. At least one such field must be there, though it may be empty.
bool CheckGen(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        if (f.index == 1)
            ok = f.length == 4 && IsHex(f);
        else if (f.index == 2)
            ok = OptFieldRulesNavigation(f, IsTime(f));
        else
            ok = OptFieldRulesNavigation(f, f.length == 4 && IsHex(f));
        if (!ok)
            return false;
    }
    return f.index >= 3;
}

bool CheckHdt(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool heading = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsAngle(f));
            heading = !f.Empty();
            break;
        case 2:
            ok = IsUnitOf(f, heading, "T");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 2;
}

bool CheckThs(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool heading = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsAngle(f));
            heading = !f.Empty();
            break;
        case 2:
            // A letter other than 'V' vouches for the heading and so needs one. The Empty test
            // guards the read of field[0].
            ok = IsUnitOf(f, heading, "AEMSV") && (f.Empty() || f.field[0] == 'V' || heading);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 2;
}

namespace {

// A value followed by a required status letter 'A' or 'V', 'A' only with the value present.
bool ValueAndStatus(const FieldWalk& f, bool valuePresent)
{
    // With an empty value, V passes and A fails. V is also accepted next to a filled value.
    return OneOf(f, "AV") && (f.field[0] == 'V' || valuePresent);
}

} // namespace

// The rate may be negative. Its status goes through ValueAndStatus, so 'A' without a rate is
// refused.
bool CheckRot(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool rate = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = OptFieldRulesNavigation(f, IsDecimal(f));
            rate = !f.Empty();
            break;
        case 2:
            ok = ValueAndStatus(f, rate);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 2;
}

namespace {

// Value and unit pairs: odd fields a value of a kind, even fields its unit.
enum class Kind { Angle, Decimal, Unsigned };

bool ValueOfKind(const FieldWalk& f, Kind kind)
{
    switch (kind) {
    case Kind::Angle:
        return OptFieldRulesNavigation(f, IsAngle(f));
    case Kind::Decimal:
        return OptFieldRulesNavigation(f, IsDecimal(f));
    case Kind::Unsigned:
        return OptFieldRulesNavigation(f, IsDecimal(f, false));
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

// Checks fields 1..2n as n value-unit pairs; later fields go to `rest`.
template <typename Rest>
bool CheckPairs(CStrTok& t, const Kind* kinds, const char* const* units, int pairs, int minimum, Rest rest)
{
    // Both arrays need at least `pairs` entries, since they are indexed by pair without a further
    // check.
    FieldWalk f(t);
    bool value = false;
    while (f.Next()) {
        bool ok = true;
        if (f.index <= 2 * pairs) {
            // Fields 5 and 6 both give pair 2, the third entry of each array; the odd one is the
            // value, the even one its unit.
            const int pair = (f.index - 1) / 2;
            if (f.index % 2 == 1) {
                ok = ValueOfKind(f, kinds[pair]);
                // Overwritten by each pair, so a unit is judged only against the value just before
                // it.
                value = !f.Empty();
            } else {
                ok = IsUnitOf(f, value, units[pair]);
            }
        } else {
            ok = rest(f);
        }
        if (!ok)
            return false;
    }
    // Independent of the pair count: CheckVtg has 8 paired fields but passes 9 to demand the field
    // after them.
    return f.index >= minimum;
}

bool NoRest(const FieldWalk&)
{
    return true;
}

} // namespace

// The two speeds may carry a sign, unlike those of CheckVtg and CheckVdr.
bool CheckVhw(CStrTok& t, SentenceId&)
{
    const Kind kinds[] = {Kind::Angle, Kind::Angle, Kind::Decimal, Kind::Decimal};
    const char* const units[] = {"T", "M", "N", "K"};
    return CheckPairs(t, kinds, units, 4, 8, NoRest);
}

// The minimum of 9 makes the mode letter mandatory. The callback sees every field after the eighth
// and has to let all but the ninth through.
bool CheckVtg(CStrTok& t, SentenceId&)
{
    const Kind kinds[] = {Kind::Angle, Kind::Angle, Kind::Unsigned, Kind::Unsigned};
    const char* const units[] = {"T", "M", "N", "K"};
    return CheckPairs(t, kinds, units, 4, 9,
                      [](const FieldWalk& f) { return f.index != 9 || OneOf(f, "ADEMPSN"); });
}

bool CheckVdr(CStrTok& t, SentenceId&)
{
    const Kind kinds[] = {Kind::Angle, Kind::Angle, Kind::Unsigned};
    const char* const units[] = {"T", "M", "N"};
    return CheckPairs(t, kinds, units, 3, 6, NoRest);
}

// The first and third units differ only in case, so the order of the strings matters.
bool CheckDbt(CStrTok& t, SentenceId&)
{
    const Kind kinds[] = {Kind::Decimal, Kind::Decimal, Kind::Decimal};
    const char* const units[] = {"f", "M", "F"};
    return CheckPairs(t, kinds, units, 3, 6, NoRest);
}

bool CheckMtw(CStrTok& t, SentenceId&)
{
    const Kind kinds[] = {Kind::Decimal};
    const char* const units[] = {"C"};
    return CheckPairs(t, kinds, units, 1, 2, NoRest);
}

// A unit string lists the letters allowed at that place, so "KMN" stands for a choice of three and
// not for a word. The status in field 5 is required by the minimum of 5.
bool CheckMwv(CStrTok& t, SentenceId&)
{
    const Kind kinds[] = {Kind::Angle, Kind::Unsigned};
    const char* const units[] = {"RT", "KMN"};
    return CheckPairs(t, kinds, units, 2, 5,
                      [](const FieldWalk& f) { return f.index != 5 || OneOf(f, "AV"); });
}

// Each status letter is judged by itself, without looking at the value before it, so the speeds
// may be empty but the letters may not.
bool CheckVbw(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 7:
        case 9:
            ok = OptFieldRulesNavigation(f, IsDecimal(f));
            break;
        case 3:
        case 6:
        case 8:
        case 10:
            ok = OneOf(f, "AV");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 10;
}

// `value` serves the unit that comes next and is overwritten, while `speed` and `driftSpeed` are
// kept until field 9, whose unit they share.
bool CheckOsd(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool value = false, speed = false, driftSpeed = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
        case 3:
            ok = OptFieldRulesNavigation(f, IsAngle(f));
            value = !f.Empty();
            break;
        case 2:
            ok = IsUnitOf(f, value, "AV");
            break;
        case 4:
            ok = IsUnitOf(f, value, "BMWRP");
            break;
        case 5:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            value = speed = !f.Empty();
            break;
        case 6:
            ok = IsUnitOf(f, value, "BMWRP");
            break;
        case 7:
            ok = OptFieldRulesNavigation(f, IsAngle(f));
            break;
        case 8:
            ok = OptFieldRulesNavigation(f, IsDecimal(f, false));
            driftSpeed = !f.Empty();
            break;
        case 9:
            // The unit may be left out only when both speeds are empty. A unit without any speed
            // still passes.
            ok = f.Empty() ? !speed && !driftSpeed : OneOf(f, "KNS");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 9;
}

// The first three fields are optional signed decimals, but their commas must be there; later
// fields are not checked.
bool CheckDpt(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next())
        if (f.index <= 3 && !OptFieldRulesNavigation(f, IsDecimal(f)))
            return false;
    return f.index >= 3;
}

bool CheckRsa(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    // Shared by both sensors: field 2 uses it before field 3 sets it anew.
    bool value = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
        case 3:
            ok = OptFieldRulesNavigation(f, IsDecimal(f));
            value = !f.Empty();
            break;
        case 2:
        case 4:
            ok = ValueAndStatus(f, value);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 4;
}

// Takes any number of four-field groups. The type letter is remembered from the first field of a
// group because it decides what the second and third may hold; the fourth is free.
bool CheckXdr(CStrTok& t, SentenceId&)
{
    static const char kTypes[] = "ABCDFGHILNPRSTUV";
    // Runs parallel to kTypes, entry by entry: type 'T' is at index 13, where the unit is 'R'. A
    // letter added to one string needs its partner at the same place in the other.
    static const char kUnits[] = "DKCMHxPASNPlxRVM"; // 'x': no unit
    FieldWalk f(t);
    char type = 0;
    while (f.Next()) {
        bool ok = true;
        // Position within the group: field 5 gives 0 and starts the second group, field 8 gives 3
        // and ends it.
        switch ((f.index - 1) % 4) {
        case 0:
            ok = OptFieldRulesNavigation(f, OneOf(f, kTypes));
            type = f.Empty() ? 0 : f.field[0];
            break;
        case 1:
            // Type 'S' takes only a single 0 or 1, so a decimal such as 1.0 is refused.
            if (type == 'S')
                ok = OptFieldRulesNavigation(f, f.length == 1 && (f.field[0] == '0' || f.field[0] == '1'));
            else
                ok = OptFieldRulesNavigation(f, IsDecimal(f));
            break;
        case 2:
            // An empty unit passes for every type, so the tests below always have a first
            // character.
            if (f.Empty())
                break;
            if (type == 0) {
                ok = OneOf(f, "CDKMHSNPlRVA");
            } else {
                // The type was accepted against kTypes at the start of the group and is not 0
                // here, so strchr finds it and the difference is a valid index.
                const char unit = kUnits[std::strchr(kTypes, type) - kTypes];
                ok = unit == 'x' ? f.length == 1 && f.field[0] == ' ' : f.length == 1 && f.field[0] == unit;
            }
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    // Only whole groups count: 8 fields pass, 6 do not.
    return f.index >= 4 && f.index % 4 == 0;
}

} // namespace fieldrules
