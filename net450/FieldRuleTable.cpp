// The field rules of the formatters that have them, one row each.
#include "net450/FieldRuleTable.h"

#include "net450/FieldRuleChecks.h"

#include <cstring>

namespace fieldrules {

namespace {

// The total, number and sequential identifier of the encapsulation formatters, one digit each.
constexpr Rule kEncapsulationTotal = Total(1, Letter(kCounts));
// VDM/VDO, ABM, BBM and MEB share the total and the number. The sequential identifier stays in
// each row because its range differs: ABM and MEB take only 0 to 3, while BBM and VDM/VDO take
// kDigits.
constexpr Rule kEncapsulationNumber = Number(2, Letter(kCounts));

// Alert identification of ACN and ARC: time, mnemonic, identifier, instance and command.
constexpr Rule kAlertTime = Opt(1, IsTime);
// An empty mnemonic passes, but one that is given must have exactly three characters. ALF and ALC
// repeat this condition in their own rows because their mnemonics stand in other fields, so a
// change here does not reach them.
constexpr Rule kAlertMnemonic = Opt(2, IsAlnum).Length(3);
// Unlike the time, mnemonic and instance around it, the identifier may not be empty: without it
// the sentence does not say which alert it is about.
constexpr Rule kAlertIdentifier = Req(3, IsAlertId);
// The length limit judges the text as well as the value: "0000001" has the value 1, which is in
// range, but its seven characters are too many.
constexpr Rule kAlertInstance = Opt(4, Int(1, 999999)).MaxLength(6);
// The command is the last field the two formatters have in common. ARC ends here, while ACN adds a
// sixth field of its own in its row.
constexpr Rule kAlertCommand = OneOf(5, "AQOS");

// Speed and pitch of TRC and TRD; fields 3 and 5 are the units of 2 and 4.
constexpr Rule kTrNumber = Opt(1, Letter(kDigits));
// These are signed decimals, not IsUnsigned, because negative speeds and pitches are valid: the
// unit check admits percentages down to -100. Only the form is judged here; the limits depend on
// the unit in the following field and are left to kTrUnitRanges.
constexpr Rule kTrValues = Opt(At(2, 4), IsDecimal);
// Of these letters only P brings a numeric limit with it, -100 to 100 in IsValueInUnitRange. A
// value with R or V may have any size.
constexpr Rule kTrSpeedUnit = OneOf(3, "PRV");
// Pitch takes D where speed takes R, so the two unit fields cannot share one rule. D limits the
// value to between -360 and 360 with both ends excluded, while P includes its ends.
constexpr Rule kTrPitchUnit = OneOf(5, "PDV");
// The check runs on the unit field and looks back one field for the value, so 3 judges 2 and 5
// judges 4. It must therefore be attached to the units, never to the values. For example, 100 with
// P passes and 100.5 fails; 359.9 with D passes and 360 fails. An empty value passes. The number
// is read with strtod, which stops at the first character it cannot use, so malformed text is left
// to kTrValues.
constexpr Rule kTrUnitRanges = Opt(At(3, 5), Named(IsValueInUnitRange));
// Fields 1 to 6 are alike in both formatters, and this is the last of them. TRD ends here, while
// TRC goes on with two more fields in its own row. A change to any of these shared rules alters
// both sentences.
constexpr Rule kTrAzimuth = Opt(6, IsAngle);

// clang-format off
// Fields count from 1 after the address field. Opt: an empty field passes; Req: it fails; Unit: a unit
// letter, empty only while its value is.
constexpr FormatterRules kFormatterRules[] = {
    // Position and time.
    {"GGA", 14, {Opt(1, IsTime), Opt(2, IsLatitude), Unit(3, "NS", 2), Opt(4, IsLongitude), Unit(5, "EW", 4),
                 OneOf(6, "012345678").Needs(At(2, 4), '0'), Opt(7, Int(0, 12)).MaxLength(2),
                 Opt(8, IsUnsigned), Opt(9, IsDecimal), Unit(10, "M", 9), Opt(11, IsDecimal),
                 Unit(12, "M", 11), Opt(13, IsUnsigned), MustBeEmpty(13).UnlessField(6, "2"),
                 Opt(14, Int(0, 1023)).MaxLength(4)}},
    {"GLL", 7, {Opt(1, IsLatitude), Unit(2, "NS", 1), Opt(3, IsLongitude), Unit(4, "EW", 3), Opt(5, IsTime),
                OneOf(6, "AV"), OneOf(7, "ADEMSN").Needs(At(1, 3), 'N')}},
    {"RMC", 13, {Opt(1, IsTime), OneOf(2, "AV"), Opt(3, IsLatitude), Unit(4, "NS", 3), Opt(5, IsLongitude),
                 Unit(6, "EW", 5), Opt(7, IsUnsigned), Opt(8, IsAngle), Opt(9, IsDate), Opt(10, IsUnsigned),
                 Unit(11, "EW", 10), OneOf(12, "ADEFMNPRS").Needs(At(3, 5), 'N'), OneOf(13, "SCUV")}},
    {"GNS", 13, {Opt(1, IsTime), Opt(2, IsLatitude), Unit(3, "NS", 2), Opt(4, IsLongitude), Unit(5, "EW", 4),
                 Opt(6, Letters("ADEFMNPRS")), Opt(7, Int(0, 99)).MaxLength(2), Opt(8, IsUnsigned),
                 Opt(At(9, 10), IsDecimal), Opt(At(11, 12), IsUnsigned), Opt(13, Letter("SCUV"))},
     0, IsGnsFixConsistent},
    // A user datum (999) needs its offsets.
    {"DTM", 8, {Opt(1, IsUpperAlnum).Length(3), Opt(2, IsUpperAlnum).Length(1), Opt(At(3, 5), IsUnsigned),
                Unit(4, "NS", 3), Unit(6, "EW", 5), Opt(7, IsDecimal),
                Req(At(3, 4, 5, 6, 7), Any).IfField(1, "999"), Opt(8, Any).Length(3)}},
    {"ZDA", 6, {Opt(1, IsTime), Opt(2, Int(1, 31)).Length(2), Opt(3, Int(1, 12)).Length(2),
                Opt(4, IsDigits).Length(4).PairedWith(At(2, 3)), Opt(5, Named(IsZoneHours)),
                Opt(6, Int(0, 59)).Length(2)}},
    {"WPL", 5, {Req(1, IsLatitude), OneOf(2, "NS"), Req(3, IsLongitude), OneOf(4, "EW"), Req(5, Any)}},
    {"GEN", 3, {Req(1, IsHex).Length(4), Opt(2, IsTime), Opt(From(3), IsHex).Length(4)}},

    // Heading, speed, depth and weather.
    {"HDT", 2, {Opt(1, IsAngle), Unit(2, "T", 1)}},
    {"THS", 2, {Opt(1, IsAngle), Unit(2, "AEMSV", 1).Needs(1, 'V')}},
    {"ROT", 2, {Opt(1, IsDecimal), OneOf(2, "AV").Needs(1, 'V')}},
    {"VHW", 8, {Opt(At(1, 3), IsAngle), Opt(At(5, 7), IsDecimal), Unit(2, "T", 1), Unit(4, "M", 3),
                Unit(6, "N", 5), Unit(8, "K", 7)}},
    {"VTG", 9, {Opt(At(1, 3), IsAngle), Opt(At(5, 7), IsUnsigned), Unit(2, "T", 1), Unit(4, "M", 3),
                Unit(6, "N", 5), Unit(8, "K", 7), OneOf(9, "ADEMPSN")}},
    {"VBW", 10, {Opt(At(1, 2, 4, 5, 7, 9), IsDecimal), OneOf(At(3, 6, 8, 10), "AV")}},
    {"VDR", 6, {Opt(At(1, 3), IsAngle), Opt(5, IsUnsigned), Unit(2, "T", 1), Unit(4, "M", 3),
                Unit(6, "N", 5)}},
    {"OSD", 9, {Opt(At(1, 3, 7), IsAngle), Opt(At(5, 8), IsUnsigned), Unit(2, "AV", 1), Unit(4, "BMWRP", 3),
                Unit(6, "BMWRP", 5), Unit(9, "KNS", At(5, 8))}},
    {"DBT", 6, {Opt(At(1, 3, 5), IsDecimal), Unit(2, "f", 1), Unit(4, "M", 3), Unit(6, "F", 5)}},
    {"DPT", 3, {Opt(At(1, 2, 3), IsDecimal)}},
    {"MTW", 2, {Opt(1, IsDecimal), Unit(2, "C", 1)}},
    {"MWV", 5, {Opt(1, IsAngle), Unit(2, "RT", 1), Opt(3, IsUnsigned), Unit(4, "KMN", 3), OneOf(5, "AV")}},
    {"RSA", 4, {Opt(At(1, 3), IsDecimal), OneOf(2, "AV").Needs(1, 'V'), OneOf(4, "AV").Needs(3, 'V')}},
    // Groups of type, value, unit and name.
    {"XDR", 4, {Opt(Every(1, 4), Letter(kXdrTypes)), Opt(Every(2, 4), Named(IsXdrValue)),
                Opt(Every(3, 4), Named(IsXdrUnit))},
     4},

    // Targets and AIS.
    {"TTM", 15, {Req(1, IsDigits).MaxLength(3), Opt(At(2, 5, 8), IsUnsigned), Opt(3, IsAngle).PairedWith(2),
                 Unit(4, "RT", 3), Opt(6, IsAngle), Unit(7, "RT", 6), Opt(9, IsDecimal),
                 Unit(10, "KNS", At(2, 5, 8)), OneOf(12, "LQT"), Opt(13, Letter("R")), Opt(14, IsTime),
                 Opt(15, Letter("AMR"))}},
    {"TLB", 2, {Req(Every(1, 2), IsDigits)}, 2},
    // Range and bearing come in pairs.
    {"RSD", 13, {Opt(At(1, 3, 5, 7, 9, 11), IsUnsigned), Opt(At(4, 8), IsAngle),
                 Opt(2, IsAngle).PairedWith(1), Opt(6, IsAngle).PairedWith(5), Opt(10, IsAngle).PairedWith(9),
                 Unit(12, "KNS", At(1, 3, 5, 7, 9, 11)), Opt(13, Letter("CHN"))}},
    {"TTD", 5, {Judged(1, IsHexTotal), Judged(2, IsHexNumber), Sequence(3, Letter(kDigits)),
                Req(4, IsSixBit).MaxLength(60), OneOf(5, "012345")}},
    {"VDM/VDO", 6, {kEncapsulationTotal, kEncapsulationNumber, Sequence(3, Letter(kDigits)),
                    Opt(4, Letter("AB")), Req(5, IsSixBit), OneOf(6, "012345")}},
    // Binary messages: only the header and the fill bits in the last field.
    {"ABM", 8, {kEncapsulationTotal, kEncapsulationNumber, Sequence(3, Letter("0123"))}, 0, IsLastFillBits},
    {"BBM", 7, {kEncapsulationTotal, kEncapsulationNumber, Sequence(3, Letter(kDigits))}, 0, IsLastFillBits},
    {"MEB", 13, {kEncapsulationTotal, kEncapsulationNumber, Sequence(3, Letter("0123"))}, 0, IsLastFillBits},
    {"ABK", 5, {Opt(1, Int()).Length(9), Opt(2, Letter("AB")), Req(3, Int()), Opt(3, Named(IsAbkAddressed)),
                Judged(4, IsAbkSequence), OneOf(5, "012345")}},

    // Alerts.
    {"ACK", 1, {Opt(1, Int()).Length(3)}},
    {"ALR", 5, {Opt(1, IsTime), Opt(2, Int()).Length(3), OneOf(At(3, 4), "AV")}},
    {"ACN", 6, {kAlertTime, kAlertMnemonic, kAlertIdentifier, kAlertInstance, kAlertCommand, OneOf(6, "C")}},
    {"ARC", 5, {kAlertTime, kAlertMnemonic, kAlertIdentifier, kAlertInstance, kAlertCommand}},
    // Fields 4 to 7 and the text limit belong to the first sentence only.
    {"ALF", 13, {Total(1, Letter("12")), Number(2, Letter("12")), Sequence(3, Letter(kDigits)).Required(),
                 Opt(4, IsTime).OnFirst(), OneOf(5, "ABC").OnFirst(), OneOf(6, "EAWC").OnFirst(),
                 OneOf(7, "VSAOUN").OnFirst(), MustBeEmpty(At(4, 5, 6, 7)).OnLater(),
                 Opt(8, IsAlnum).Length(3),
                 Req(9, IsAlertId), Opt(10, Int(1, 999999)).MaxLength(6), Req(11, Int(1, 99)).MaxLength(2),
                 OneOf(12, kDigits), Req(13, Any), Opt(13, Any).MaxLength(16).OnFirst()}},
    // Groups of mnemonic, identifier, instance and revision.
    {"ALC", 4, {Total(1, Int(1, 99)).Length(2), Number(2, Int(1, 99)).Length(2),
                Sequence(3, Int(0, 99)).Length(2).Required(), Req(4, IsDigits).MaxLength(9),
                Opt(Every(5, 4), IsAlnum).Length(3), Req(Every(6, 4), IsAlertId),
                Opt(Every(7, 4), Int(1, 999999)).MaxLength(6), Req(Every(8, 4), Int(1, 99)).MaxLength(2)},
     4, AreAlertEntriesComplete},
    {"HBT", 3, {Opt(1, IsUnsigned), Opt(2, Letter("AV")), Opt(3, Letter(kDigits))}},

    // NAVTEX, routes, steering and text.
    {"NRM", 5, {OneOf(1, kDigits), OneOf(2, kCounts), Req(At(3, 4), IsHex).Length(8), OneOf(5, "RC")}},
    {"NRX", 13, {Total(1, Int(1, 999)).Length(3), Number(2, Int(1, 999)).Length(3),
                 Sequence(3, Int(0, 99)).Length(2).Required(), Req(At(4, 5, 6, 7, 8, 9, 12), Any).OnFirst(),
                 Opt(4, Named(IsNavtexId)), Opt(5, Letter(kDigits)), Opt(6, IsTime),
                 Opt(7, Int(1, 31)).Length(2), Opt(8, Int(1, 12)).Length(2),
                 Opt(9, IsDigits).Length(4).PairedWith(At(7, 8)), Opt(At(10, 11), IsUnsigned),
                 Opt(12, Letter("AV"))}},
    {"NSR", 13, {OneOf(At(1, 3, 5, 7, 9, 12), "PFDN"), OneOf(At(2, 4, 6, 8, 10, 13), "AVN"),
                 OneOf(11, "WEMN")}},
    {"RTE", 5, {Total(1, Int(1, INT_MAX)).MaxLength(9), Number(2, Int(1, INT_MAX)).MaxLength(9),
                Opt(3, Letter("cw")), Req(3, Any).OnFirst(), Req(From(5), Any)}},
    {"TRC", 8, {kTrNumber, kTrValues, kTrSpeedUnit, kTrPitchUnit, kTrUnitRanges, kTrAzimuth,
                OneOf(7, "BPSCEW"), OneOf(8, "RC")}},
    {"TRD", 6, {kTrNumber, kTrValues, kTrSpeedUnit, kTrPitchUnit, kTrUnitRanges, kTrAzimuth}},
    {"TUT", 6, {Opt(1, IsUpperAlnum).Length(2), Judged(2, IsHexTotal), Judged(3, IsHexNumber),
                Sequence(4, Letter(kDigits)), Opt(5, Named(IsTranslationCode)), Req(5, Any).OnFirst(),
                Opt(6, IsHex)}},
    {"TXT", 4, {Total(1, Int(1, 99)).Length(2), Number(2, Int(1, 99)).Length(2),
                Sequence(3, Int(1, 99)).Length(2)}},
    {"VER", 10, {Total(1, Letter(kCounts)), Req(2, Letter(kCounts)).Stores(Store::Number),
                 Req(3, IsUpperAlnum).Length(2), Opt(4, IsAlnum).MaxLength(5), Opt(5, Any).MaxLength(15),
                 Opt(At(6, 7, 8, 9), Any).MaxLength(32), Sequence(10, Letter(kDigits))}},
};
// clang-format on

bool NamesFormatter(const char* names, const char* formatter)
{
    // A row may name several formatters, separated by slashes, and the step of 4 covers three
    // letters and the slash. For "VDM/VDO" and the formatter VDO, the first pass compares VDM and
    // fails, finds the slash at name[3], and the second pass starts at VDO and matches.
    for (const char* name = names;; name += 4) {
        // Only three characters are compared, so the formatter may be followed by more text and
        // need not end after its third letter. A shorter string simply fails to match, because
        // strncmp stops at its terminator.
        if (std::strncmp(name, formatter, 3) == 0)
            return true;
        // Anything but a slash, normally the terminator, ends the list. This read stays inside the
        // string only because each name has exactly three letters: after a two-letter last name,
        // name[3] would lie beyond the terminator. Keep that length, and put no spaces around the
        // slash, when adding names.
        if (name[3] != '/')
            return false;
    }
}

} // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. VDM and VDO yield the same row, so the pointer alone does not tell which formatter was
// asked for. The argument must not be null, as it goes straight to strncmp.
const FormatterRules* FindFormatterRules(const char* formatter)
{
    // The first matching row wins, so a second row for the same formatter would never be reached.
    // Put additional rules into the existing row instead. With each formatter named once, the
    // order of the rows does not affect the result and serves only to group them.
    for (const FormatterRules& row : kFormatterRules)
        if (NamesFormatter(row.formatters, formatter))
            return &row;
    // Null means that the table has no row for this formatter. It is not a verdict on the
    // sentence, and the caller must test for it before using the result.
    return nullptr;
}

} // namespace fieldrules
