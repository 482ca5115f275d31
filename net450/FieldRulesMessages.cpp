// Field checkers of target, AIS, alert, NAVTEX, route, steering and text sentences.
#include "net450/FieldRules.h"

#include "sensors/FieldValidators.h"

#include <climits>
#include <cstdlib>

namespace fieldrules {

namespace {

// The test passed as ok has already run by the time of the call, even on an empty field; its
// result is then simply ignored.
bool Opt(const FieldWalk& f, bool ok)
{
    return f.Empty() || ok;
}

// Two hex characters with a value 1..255; 0 when not.
int HexCount(const FieldWalk& f)
{
    // The fixed length also keeps the conversion small: "0A" gives 10 and "FF" gives 255. "00"
    // gives 0, the same as a malformed field, so callers need only test for at least 1.
    if (f.length != 2 || !IsHex(f))
        return 0;
    return static_cast<int>(std::strtol(f.field, nullptr, 16));
}

// Meaningful only once IsDigitIn has accepted the field, because it looks at the first character
// alone.
int DigitValue(const FieldWalk& f)
{
    return f.field[0] - '0';
}

// An empty field would read as 0, so callers keep a separate flag for whether a value was present.
double DecimalValue(const FieldWalk& f)
{
    return std::strtod(f.field, nullptr);
}

// The total, number and sequential identifier of the encapsulation formatters (one digit each);
// seqHigh is the highest identifier allowed.
bool EncapsulationHeader(const FieldWalk& f, SentenceId& id, char seqHigh)
{
    // Has to see the fields in order, since fields 2 and 3 are judged against the total that field
    // 1 stored. Fields past the third pass, which lets callers run it on each field and add their
    // own tests.
    switch (f.index) {
    case 1:
        if (!IsDigitIn(f, '1', '9'))
            return false;
        id.sentenceTotal = DigitValue(f);
        return true;
    case 2:
        if (!IsDigitIn(f, '1', '9') || DigitValue(f) > id.sentenceTotal)
            return false;
        id.sentenceNumber = DigitValue(f);
        return true;
    case 3:
        // The identifier may be missing only when the message is a single sentence; id.sequenceId
        // then keeps the value it had.
        if (f.Empty())
            return id.sentenceTotal == 1;
        if (!IsDigitIn(f, '0', seqHigh))
            return false;
        id.sequenceId = DigitValue(f);
        return true;
    default:
        return true;
    }
}

// ABM, BBM and MEB: header, then only the last field (fill bits) is examined.
bool CheckBinaryMessage(CStrTok& t, SentenceId& id, char seqHigh, int minimum)
{
    FieldWalk f(t);
    bool lastIsFillBits = false;
    while (f.Next()) {
        if (!EncapsulationHeader(f, id, seqHigh))
            return false;
        // Overwritten on each field, so after the loop it holds the verdict on the last one. The
        // fields between the header and the last are not examined, and the last must be a digit 0
        // to 5.
        lastIsFillBits = IsDigitIn(f, '0', '5');
    }
    // The minimum matters because a sentence cut short after its header could also end in a digit
    // 0 to 5.
    return f.index >= minimum && lastIsFillBits;
}

// Shared by TRC and TRD. Each value comes before its mode letter, so the value is remembered and
// its range is tested only when the letter arrives. withTrc switches on the letter tests of fields
// 7 and 8, which otherwise pass unexamined.
bool CheckSpeedPitch(CStrTok& t, int minimum, bool withTrc)
{
    FieldWalk f(t);
    bool demand = false, pitch = false;
    double r = 0, p = 0;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = Opt(f, IsDigitIn(f, '0', '9'));
            break;
        case 2:
            ok = Opt(f, IsDecimal(f));
            demand = !f.Empty();
            r = demand ? DecimalValue(f) : 0;
            break;
        case 3:
            // The letter is required even without a value, but the limit of -100 to 100 applies
            // only to a value marked P: 120 fails with P and passes with R or V.
            ok = OneOf(f, "PRV") && !(demand && f.field[0] == 'P' && (r < -100 || r > 100));
            break;
        case 4:
            ok = Opt(f, IsDecimal(f));
            pitch = !f.Empty();
            p = pitch ? DecimalValue(f) : 0;
            break;
        case 5:
            ok = OneOf(f, "PDV");
            // The limits depend on the letter: P includes both ends, so 100 passes, while D
            // excludes them, so 359.9 passes and 360 fails. V sets no limit, and a missing pitch
            // skips both tests.
            if (ok && pitch && f.field[0] == 'P')
                ok = p >= -100 && p <= 100;
            if (ok && pitch && f.field[0] == 'D')
                ok = p > -360 && p < 360;
            break;
        case 6:
            ok = Opt(f, IsAngle(f));
            break;
        case 7:
            ok = !withTrc || OneOf(f, "BPSCEW");
            break;
        case 8:
            ok = !withTrc || OneOf(f, "RC");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= minimum;
}

// ACN and ARC.
bool CheckAlertCommand(CStrTok& t, int minimum, bool acn)
{
    FieldWalk f(t);
    bool mnemonic = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = Opt(f, IsTime(f));
            break;
        case 2:
            ok = IsMnemonic(f);
            // Remembered because the alert identifier in the next field is judged by whether this
            // one was filled.
            mnemonic = !f.Empty();
            break;
        case 3:
            ok = IsAlertId(f, mnemonic);
            break;
        case 4:
            // At most six characters, so padding with leading zeros cannot make the field longer
            // than its highest value, 999999.
            ok = Opt(f, f.length <= 6 && IntIn(f, 1, 999999));
            break;
        case 5:
            ok = OneOf(f, "AQOS");
            break;
        case 6:
            // Only ACN demands the letter C here; for ARC a sixth field is optional and passes
            // whatever it holds.
            ok = !acn || OneOf(f, "C");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= minimum;
}

} // namespace

// Presence flags carry what earlier fields held to the unit letters that come after them. Field 11
// has no case, so it may hold anything or be empty.
bool CheckTtm(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool distance = false, bearing = false, speed = false, course = false, cpa = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = !f.Empty() && f.length <= 3 && IsInt(f, false);
            break;
        case 2:
            ok = Opt(f, IsDecimal(f, false));
            distance = !f.Empty();
            break;
        case 3:
            ok = Opt(f, IsAngle(f));
            bearing = !f.Empty();
            // Distance and bearing go together: both filled or both empty. One without the other
            // fails here, at the second of the pair.
            ok = ok && distance == bearing;
            break;
        case 4:
            ok = IsUnitOf(f, bearing, "RT");
            break;
        case 5:
            ok = Opt(f, IsDecimal(f, false));
            speed = !f.Empty();
            break;
        case 6:
            ok = Opt(f, IsAngle(f));
            course = !f.Empty();
            break;
        case 7:
            ok = IsUnitOf(f, course, "RT");
            break;
        case 8:
            ok = Opt(f, IsDecimal(f, false));
            cpa = !f.Empty();
            break;
        case 9:
            ok = Opt(f, IsDecimal(f));
            break;
        case 10:
            // One unit letter serves distance, speed and cpa, so it may be empty only when all
            // three are. Field 9 does not count towards this, and a unit without values is
            // accepted.
            ok = f.Empty() ? !distance && !speed && !cpa : OneOf(f, "KNS");
            break;
        case 12:
            ok = OneOf(f, "LQT");
            break;
        case 13:
            ok = Opt(f, OneOf(f, "R"));
            break;
        case 14:
            ok = Opt(f, IsTime(f));
            break;
        case 15:
            ok = Opt(f, OneOf(f, "AMR"));
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    // A minimum only: further fields after the fifteenth do not fail the sentence.
    return f.index >= 15;
}

// Fields come in pairs: the odd one must be a filled integer, the even one is free and may be
// empty. The count must be even, so 2, 4 or 6 fields pass and 5 fail.
bool CheckTlb(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next())
        if (f.index % 2 == 1 && (f.Empty() || !IsInt(f, false)))
            return false;
    return f.index >= 2 && f.index % 2 == 0;
}

bool CheckRsd(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    // Indexed directly by field number, so element 0 stays unused.
    bool present[13] = {};
    while (f.Next()) {
        bool ok = true;
        if (f.index <= 11) {
            // Up to field 11, odd fields are decimals and even fields are angles; each may be
            // empty.
            ok = f.index % 2 == 1 ? Opt(f, IsDecimal(f, false)) : Opt(f, IsAngle(f));
            present[f.index] = !f.Empty();
            // Pairs 1 and 2, 5 and 6, and 9 and 10 must be both filled or both empty. The test
            // runs on the second of each pair, when both flags are known.
            if (ok && (f.index == 2 || f.index == 6 || f.index == 10))
                ok = present[f.index] == present[f.index - 1];
        } else if (f.index == 12) {
            // Only the odd, decimal fields need the unit, so angles alone do not make it required.
            const bool any =
                present[1] || present[3] || present[5] || present[7] || present[9] || present[11];
            ok = f.Empty() ? !any : OneOf(f, "KNS");
        } else if (f.index == 13) {
            ok = Opt(f, OneOf(f, "CHN"));
        }
        if (!ok)
            return false;
    }
    return f.index >= 13;
}

bool CheckTtd(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            // Total and number are two hex characters, so "1F" means 31. The total is stored
            // before it is judged, so id can be altered even when the sentence fails.
            id.sentenceTotal = HexCount(f);
            ok = id.sentenceTotal >= 1;
            break;
        case 2: {
            const int n = HexCount(f);
            // A malformed number comes back as 0 and fails the lower bound; one above the total
            // fails the upper.
            ok = n >= 1 && n <= id.sentenceTotal;
            id.sentenceNumber = n;
            break;
        }
        case 3:
            if (f.Empty()) {
                // Leaving out the identifier is allowed only for a message of one sentence, as the
                // total from field 1 tells.
                ok = id.sentenceTotal == 1;
            } else {
                ok = IsDigitIn(f, '0', '9');
                if (ok)
                    id.sequenceId = DigitValue(f);
            }
            break;
        case 4:
            ok = f.length >= 1 && f.length <= 60 && IsSixBit(f);
            break;
        case 5:
            ok = IsDigitIn(f, '0', '5');
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 5;
}

bool CheckVdm(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    while (f.Next()) {
        // The header's verdict matters for fields 1 to 3. From field 4 on it is true, so the cases
        // below can overwrite it without hiding a failure.
        bool ok = EncapsulationHeader(f, id, '9');
        switch (f.index) {
        case 4:
            ok = Opt(f, OneOf(f, "AB"));
            break;
        case 5:
            ok = IsSixBit(f);
            break;
        case 6:
            ok = IsDigitIn(f, '0', '5');
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 6;
}

// Identifiers run from 0 to 3 here and at least 8 fields are needed.
bool CheckAbm(CStrTok& t, SentenceId& id)
{
    return CheckBinaryMessage(t, id, '3', 8);
}

// Differs from ABM in allowing identifiers up to 9 and needing one field fewer.
bool CheckBbm(CStrTok& t, SentenceId& id)
{
    return CheckBinaryMessage(t, id, '9', 7);
}

bool CheckMeb(CStrTok& t, SentenceId& id)
{
    return CheckBinaryMessage(t, id, '3', 13);
}

// The number in field 3 decides which of the two fields before it must be filled and what field 4
// may hold, so the first two are only noted until it is known.
bool CheckAbk(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    bool mmsi = false, channel = false;
    int m = 0;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = Opt(f, f.length == 9 && IsInt(f));
            mmsi = !f.Empty();
            break;
        case 2:
            ok = Opt(f, OneOf(f, "AB"));
            channel = !f.Empty();
            break;
        case 3:
            // The range test comes before the conversion because atoi has no defined result for a
            // number that does not fit an int.
            ok = !f.Empty() && IsInt(f) && IntIn(f, INT_MIN, INT_MAX);
            m = ok ? std::atoi(f.field) : 0;
            // 8 and 14 need no identity in field 1, while other numbers do; 7 and 13 need the
            // channel as well. So 7 with an empty channel fails, and 6 with an empty channel
            // passes.
            ok = ok && (m == 8 || m == 14 || mmsi) && (!(m == 7 || m == 13) || channel);
            break;
        case 4:
            // The accepted values follow the number kept from field 3: 8 and 14 require a digit 0
            // to 9; 6, 7, 12 and 13 a digit 0 to 3; 15 requires an empty field. For other numbers,
            // such as 9, a digit is optional.
            if (m == 8 || m == 14)
                ok = IsDigitIn(f, '0', '9');
            else if (m == 6 || m == 7 || m == 12 || m == 13)
                ok = IsDigitIn(f, '0', '3');
            else if (m == 15)
                ok = f.Empty();
            else
                ok = Opt(f, IsDigitIn(f, '0', '9'));
            break;
        case 5:
            ok = IsDigitIn(f, '0', '5');
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 5;
}

bool CheckAck(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    // Only the first field is judged: empty, or an integer of exactly three characters. The loop
    // still runs to the end so that the index gives the field count.
    while (f.Next())
        if (f.index == 1 && !Opt(f, f.length == 3 && IsInt(f)))
            return false;
    return f.index >= 1;
}

bool CheckAlr(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = Opt(f, IsTime(f));
            break;
        case 2:
            ok = Opt(f, f.length == 3 && IsInt(f));
            break;
        case 3:
        case 4:
            ok = OneOf(f, "AV");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    // The fifth field must exist but its content is not judged, so it may be empty.
    return f.index >= 5;
}

// Needs six fields because the last one, the letter C, is mandatory.
bool CheckAcn(CStrTok& t, SentenceId&)
{
    return CheckAlertCommand(t, 6, true);
}

bool CheckArc(CStrTok& t, SentenceId&)
{
    return CheckAlertCommand(t, 5, false);
}

// An alert takes one or two sentences. The first carries the details in fields 4 to 7; in the
// second those same fields must be present but empty, so the field positions stay the same in
// both.
bool CheckAlf(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    bool mnemonic = false;
    bool first = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = IsDigitIn(f, '1', '2');
            if (ok)
                id.sentenceTotal = DigitValue(f);
            break;
        case 2:
            ok = IsDigitIn(f, '1', '2') && DigitValue(f) <= id.sentenceTotal;
            if (ok)
                id.sentenceNumber = DigitValue(f);
            // Set only after the number is stored, because the fields that follow choose their
            // rule by it.
            first = id.sentenceNumber == 1;
            break;
        case 3:
            ok = IsDigitIn(f, '0', '9');
            if (ok)
                id.sequenceId = DigitValue(f);
            break;
        case 4:
            // Even in the first sentence the time may be left out, unlike the letters in the three
            // fields after it.
            ok = first ? Opt(f, IsTime(f)) : f.Empty();
            break;
        case 5:
            ok = first ? OneOf(f, "ABC") : f.Empty();
            break;
        case 6:
            ok = first ? OneOf(f, "EAWC") : f.Empty();
            break;
        case 7:
            ok = first ? OneOf(f, "VSAOUN") : f.Empty();
            break;
        case 8:
            ok = IsMnemonic(f);
            mnemonic = !f.Empty();
            break;
        case 9:
            ok = IsAlertId(f, mnemonic);
            break;
        case 10:
            ok = Opt(f, f.length <= 6 && IntIn(f, 1, 999999));
            break;
        case 11:
            ok = !f.Empty() && f.length <= 2 && IntIn(f, 1, 99);
            break;
        case 12:
            ok = IsDigitIn(f, '0', '9');
            break;
        case 13:
            // Text is required in both sentences, but only the first limits it to 16 characters.
            ok = !f.Empty() && (!first || f.length <= 16);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 13;
}

// After four header fields comes a list of entries, four fields each. Field 4 announces how many
// there are, and the count of entries really walked must match it.
bool CheckAlc(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    int entries = -1;
    int complete = 0;
    bool mnemonic = false;
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = FixedIntIn(f, 2, 1, 99);
            if (ok)
                id.sentenceTotal = std::atoi(f.field);
            break;
        case 2:
            ok = FixedIntIn(f, 2, 1, 99) && std::atoi(f.field) <= id.sentenceTotal;
            if (ok)
                id.sentenceNumber = std::atoi(f.field);
            break;
        case 3:
            ok = FixedIntIn(f, 2, 0, 99);
            if (ok)
                id.sequenceId = std::atoi(f.field);
            break;
        case 4:
            // Nine digits at most keep the value within an int, so atoi cannot overflow.
            ok = !f.Empty() && f.length <= 9 && IsInt(f, false);
            entries = ok ? std::atoi(f.field) : 0;
            break;
        default:
            // Gives the place within an entry: fields 5, 9 and 13 give 0 and start one, fields 8,
            // 12 and 16 give 3 and end one.
            switch ((f.index - 5) % 4) {
            case 0:
                ok = IsMnemonic(f);
                mnemonic = !f.Empty();
                break;
            case 1:
                ok = IsAlertId(f, mnemonic);
                break;
            case 2:
                ok = Opt(f, f.length <= 6 && IntIn(f, 1, 999999));
                break;
            case 3:
                ok = !f.Empty() && f.length <= 2 && IntIn(f, 1, 99);
                // Counted at the entry's last field, so an entry broken off early is never
                // counted.
                ++complete;
                break;
            }
            break;
        }
        if (!ok)
            return false;
    }
    // Four header fields plus four for each entry always make a multiple of four: two entries need
    // 12 fields, and an announced count of 0 leaves just the header's 4.
    if (f.index < 4 || f.index % 4 != 0 || (entries > 0 && f.index < 8))
        return false;
    return complete == entries;
}

// Each of the three fields may be empty, but all three must be there.
bool CheckHbt(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = Opt(f, IsDecimal(f, false));
            break;
        case 2:
            ok = Opt(f, OneOf(f, "AV"));
            break;
        case 3:
            ok = Opt(f, IsDigitIn(f, '0', '9'));
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 3;
}

bool CheckNrm(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = IsDigitIn(f, '0', '9');
            break;
        case 2:
            ok = IsDigitIn(f, '1', '9');
            break;
        case 3:
        case 4:
            // Exactly eight hex characters, so shorter values need leading zeros.
            ok = f.length == 8 && IsHex(f);
            break;
        case 5:
            ok = OneOf(f, "RC");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 5;
}

// The first sentence must fill fields 4 to 9 and 12; later ones may leave them empty. Fields 10
// and 11 are optional in both cases.
bool CheckNrx(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    bool first = false;
    int dateParts = 0;
    while (f.Next()) {
        bool ok = true;
        const bool required = first && ((f.index >= 4 && f.index <= 9) || f.index == 12);
        // Empty fields in this range are settled here, so the cases for them below see only filled
        // ones.
        if (f.index >= 4 && f.index <= 12 && f.Empty()) {
            if (required)
                return false;
            // An empty year is accepted only if day and month were empty too; otherwise the date
            // would be incomplete.
            if (f.index == 9 && dateParts != 0)
                return false;
            continue;
        }
        switch (f.index) {
        case 1:
            ok = FixedIntIn(f, 3, 1, 999);
            if (ok)
                id.sentenceTotal = std::atoi(f.field);
            break;
        case 2:
            ok = FixedIntIn(f, 3, 1, 999) && std::atoi(f.field) <= id.sentenceTotal;
            if (ok)
                id.sentenceNumber = std::atoi(f.field);
            first = id.sentenceNumber == 1;
            break;
        case 3:
            ok = FixedIntIn(f, 2, 0, 99);
            if (ok)
                id.sequenceId = std::atoi(f.field);
            break;
        case 4:
            // Two capital letters and then a number in the last two characters. The length is
            // tested first so that those positions exist.
            ok = f.length == 4 && !FieldNotUpper(f.field, 0, 2) && IntIn(f, 2, 4, INT_MIN, INT_MAX);
            break;
        case 5:
            ok = IsDigitIn(f, '0', '9');
            break;
        case 6:
            ok = IsTime(f);
            break;
        case 7:
            ok = FixedIntIn(f, 2, 1, 31);
            ++dateParts;
            break;
        case 8:
            ok = FixedIntIn(f, 2, 1, 12);
            ++dateParts;
            break;
        case 9:
            // The year raises the count to 3 only if day and month were both filled. A year with
            // just a month reaches 2 and fails, so the date is given whole or not at all.
            ok = f.length == 4 && IsInt(f, false) && ++dateParts == 3;
            break;
        case 10:
        case 11:
            ok = IsDecimal(f, false);
            break;
        case 12:
            ok = OneOf(f, "AV");
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 13;
}

bool CheckNsr(CStrTok& t, SentenceId&)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        // Up to field 10 the two letter sets alternate, odd fields first. Field 11 has a set of
        // its own, which shifts the order: after it the same pair falls on fields 12 and 13.
        if (f.index <= 10)
            ok = OneOf(f, f.index % 2 == 1 ? "PFDN" : "AVN");
        else if (f.index == 11)
            ok = OneOf(f, "WEMN");
        else if (f.index == 12)
            ok = OneOf(f, "PFDN");
        else if (f.index == 13)
            ok = OneOf(f, "AVN");
        if (!ok)
            return false;
    }
    return f.index >= 13;
}

bool CheckRte(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            // The length limit keeps the total within an int, and the range rules out 0.
            ok = !f.Empty() && f.length <= 9 && IsInt(f) && IntIn(f, 1, INT_MAX);
            if (ok)
                id.sentenceTotal = std::atoi(f.field);
            break;
        case 2:
            // The total from field 1 is the upper limit, so with a total of 3 the numbers 1 to 3
            // pass.
            ok = !f.Empty() && f.length <= 9 && IsInt(f) && IntIn(f, 1, id.sentenceTotal);
            if (ok)
                id.sentenceNumber = std::atoi(f.field);
            break;
        case 3:
            // The first sentence must state c or w; later ones may leave it out.
            ok = f.Empty() ? id.sentenceNumber != 1 : OneOf(f, "cw");
            break;
        // Accepted whatever it holds, even when empty.
        case 4:
            break;
        default:
            // From here to the end no field may be empty, and the minimum of five fields means at
            // least one such field is present.
            ok = !f.Empty();
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 5;
}

bool CheckTrc(CStrTok& t, SentenceId&)
{
    // Eight fields, because fields 7 and 8 are judged and required for this formatter.
    return CheckSpeedPitch(t, 8, true);
}

bool CheckTrd(CStrTok& t, SentenceId&)
{
    // Six fields are enough, and further ones are not judged.
    return CheckSpeedPitch(t, 6, false);
}

bool CheckTut(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = Opt(f, f.length == 2 && IsUpperAlnum(f));
            break;
        case 2:
            id.sentenceTotal = HexCount(f);
            ok = id.sentenceTotal >= 1;
            break;
        case 3: {
            const int n = HexCount(f);
            // The total has to be stored by field 2 first; a malformed number reads as 0 and
            // fails.
            ok = n >= 1 && n <= id.sentenceTotal;
            id.sentenceNumber = n;
            break;
        }
        case 4:
            if (f.Empty()) {
                ok = id.sentenceTotal == 1;
            } else {
                ok = IsDigitIn(f, '0', '9');
                if (ok)
                    id.sequenceId = DigitValue(f);
            }
            break;
        case 5:
            // Required in the first sentence and optional later. A leading P calls for four
            // characters in all, capitals or digits; otherwise the field is the letter U or A, or
            // a number from 1 to 16. "P12" is too short and fails, "16" passes and "17" does not.
            if (f.Empty())
                ok = id.sentenceNumber != 1;
            else if (f.field[0] == 'P')
                ok = f.length == 4 && IsUpperAlnum(f);
            else
                ok = OneOf(f, "UA") || (f.length <= 2 && IntIn(f, 1, 16));
            break;
        case 6:
            ok = IsHex(f);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 6;
}

bool CheckTxt(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            // Numbers have exactly two characters, so the first is written "01" and "1" fails.
            ok = FixedIntIn(f, 2, 1, 99);
            if (ok)
                id.sentenceTotal = std::atoi(f.field);
            break;
        case 2:
            ok = FixedIntIn(f, 2, 1, 99) && std::atoi(f.field) <= id.sentenceTotal;
            if (ok)
                id.sentenceNumber = std::atoi(f.field);
            break;
        case 3:
            if (f.Empty()) {
                // A single sentence may omit the identifier; when given, it runs from 01 to 99, so
                // "00" fails.
                ok = id.sentenceTotal == 1;
            } else {
                ok = FixedIntIn(f, 2, 1, 99);
                if (ok)
                    id.sequenceId = std::atoi(f.field);
            }
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    // The text in field 4 must be present as a field, but its content is not judged.
    return f.index >= 4;
}

bool CheckVer(CStrTok& t, SentenceId& id)
{
    FieldWalk f(t);
    while (f.Next()) {
        bool ok = true;
        switch (f.index) {
        case 1:
            ok = IsDigitIn(f, '1', '9');
            if (ok)
                id.sentenceTotal = DigitValue(f);
            break;
        case 2:
            ok = IsDigitIn(f, '1', '9');
            if (ok)
                id.sentenceNumber = DigitValue(f);
            break;
        case 3:
            ok = f.length == 2 && IsUpperAlnum(f);
            break;
        case 4:
            // The length is tested first, so a field that is too long fails before its characters
            // are looked at.
            ok = f.length <= 5 && !FieldNotAlnum(f.field, 0, f.length);
            break;
        case 5:
            ok = f.length <= 15;
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            ok = f.length <= 32;
            break;
        case 10:
            // The identifier is the last field here, not the third, but the rule for leaving it
            // out still rests on the total stored by field 1.
            if (f.Empty()) {
                ok = id.sentenceTotal == 1;
            } else {
                ok = IsDigitIn(f, '0', '9');
                if (ok)
                    id.sequenceId = DigitValue(f);
            }
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return f.index >= 10;
}

} // namespace fieldrules
