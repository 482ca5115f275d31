// Validation and identification of received IEC 61162-1 sentences.
#include "net450/SentenceValidator.h"

#include "common/StrTok.h"
#include "net450/FieldRules.h"
#include "net450/TalkerFormatterTables.h"
#include "common/FieldValidators.h"

#include <cstring>

namespace {

// Lower-case digits fail here, so a checksum written "4a" is refused while "4A" passes.
bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Expects a character that passed IsUpperHex: '7' gives 7 and 'C' gives 12. Other characters give
// meaningless values.
int HexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The generic rule's minimum and step by formatter.
struct FieldCountRule {
    const char* formatter;
    int minimum;
    // Size of the block of fields that may repeat beyond the minimum; 0 accepts any number of
    // further fields.
    int step;
};

constexpr FieldCountRule kFieldCounts[] = {
    {"STN", 1, 0},  {"UID", 2, 0},  {"EVE", 3, 0},  {"HMS", 3, 0},  {"HSS", 3, 0},  {"XTR", 3, 0},
    {"ZDL", 3, 0},  {"ZFO", 3, 0},  {"ZTG", 3, 0},  {"DDC", 4, 0},  {"VPW", 4, 0},  {"WCV", 4, 0},
    {"DSE", 4, 2},  {"SFI", 4, 2},  {"AAM", 5, 0},  {"FSI", 5, 0},  {"HDG", 5, 0},  {"HSC", 5, 0},
    {"LRF", 5, 0},  {"MSS", 5, 0},  {"NAK", 5, 0},  {"ROR", 5, 0},  {"RPM", 5, 0},  {"ACS", 6, 0},
    {"BOD", 6, 0},  {"BWW", 6, 0},  {"ETL", 6, 0},  {"LR1", 6, 0},  {"WNC", 6, 0},  {"XTE", 6, 0},
    {"MSK", 7, 0},  {"AKD", 8, 0},  {"ALA", 8, 0},  {"GBS", 8, 0},  {"GST", 8, 0},  {"MWD", 8, 0},
    {"PRC", 8, 0},  {"SSD", 8, 0},  {"VLW", 8, 0},  {"GSV", 8, 4},  {"DOR", 9, 0},  {"FIR", 9, 0},
    {"GFA", 9, 0},  {"TLL", 9, 0},  {"VSD", 9, 0},  {"WAT", 9, 0},  {"POS", 10, 0}, {"CUR", 11, 0},
    {"DSC", 11, 0}, {"LR3", 11, 0}, {"AIR", 12, 0}, {"BEC", 12, 0}, {"LR2", 12, 0}, {"LRI", 12, 0},
    {"RMA", 12, 0}, {"BWC", 13, 0}, {"BWR", 13, 0}, {"CBR", 13, 0}, {"HTC", 14, 0}, {"RMB", 14, 0},
    {"APB", 15, 0}, {"GRS", 16, 0}, {"HMR", 17, 0}, {"HTD", 17, 0}, {"GSA", 18, 0}, {"ACA", 19, 0},
};

// Identifies the sentence from its address field; false for a malformed address field.
bool Identify(const char* address, char start, SentenceId& id)
{
    // The address still carries its start character, and the caller must ensure at least two
    // characters because address[1] is read at once.
    const std::size_t length = std::strlen(address);
    if (address[1] == 'P') {
        // Nine characters less the start character leave eight plus the NUL, which just fills
        // formatter.
        if (length > 9)
            return false;
        std::strcpy(id.talker, "P");
        std::memcpy(id.formatter, address + 1, length - 1);
        id.formatter[length - 1] = '\0';
        id.formatterCode = kProprietaryCode;
        id.talkerCode = kProprietaryCode;
        return true;
    }
    // "$GPGGA" has six characters: talker "GP", formatter "GGA" from offset 3. Only the
    // seven-character form beginning with N2S after the start character has its formatter at
    // offset 4, with talker "N2".
    int offset = 3;
    if (length == 7 && address[1] == 'N' && address[2] == '2' && address[3] == 'S')
        offset = 4;
    else if (length != 6)
        return false;
    id.talker[0] = address[1];
    id.talker[1] = address[2];
    id.talker[2] = '\0';
    id.talkerCode = TalkerCode(address[1], address[2]);
    std::memcpy(id.formatter, address + offset, 3);
    id.formatter[3] = '\0';
    // A formatter ending in Q is taken as a query before the table is consulted.
    id.formatterCode = id.formatter[2] == 'Q' ? kQueryCode : FormatterCode(start, id.formatter);
    return true;
}

} // namespace

// Expects the address field to have been taken already, so that only the data fields are counted.
// With keepEmpty set by ValidateSentence, empty fields count too. Reading them all uses up the
// tokenizer.
bool CheckFieldCount(CStrTok& fields, SentenceId& id)
{
    int count = 0;
    while (fields.NextToken(",") != nullptr)
        ++count;
    // Query, proprietary and unknown formatters have no rule and pass with any count.
    if (id.formatterCode < 1 || id.formatterCode > kFormatterCount)
        return true;
    for (const FieldCountRule& rule : kFieldCounts) {
        if (std::strcmp(rule.formatter, id.formatter) != 0)
            continue;
        if (rule.minimum > 0 && count < rule.minimum)
            return false;
        // GSV has minimum 8 and step 4, so 8 or 12 fields pass, while 10 leaves (10 - 8) % 4 = 2
        // and fails.
        return rule.step <= 0 || (count - rule.minimum) % rule.step == 0;
    }
    return true;
}

// Checks run from cheap to costly: length, start character, checksum, reserved characters,
// address, then fields. The first fault ends the run, so a sentence adds at most one count.
bool ValidateSentence(const char* sentence, char* work, SentenceId& id, ReceiverCounters& counts)
{
    try {
        if (sentence == nullptr || work == nullptr) {
            ++counts[kCountNmeaSyntax];
            return false;
        }
        const std::size_t length = std::strlen(sentence);
        if (length < 8 || length > static_cast<std::size_t>(kMaxSentenceLength)) {
            ++counts[kCountNmeaSyntax];
            return false;
        }
        // The two buffers may overlap, hence memmove; work needs room for the sentence and its
        // NUL.
        if (work != sentence)
            std::memmove(work, sentence, length + 1);
        const int l = static_cast<int>(length);
        if (work[0] != '$' && work[0] != '!') {
            ++counts[kCountNmeaSyntax];
            return false;
        }
        // For "$ABCD*04" the length is 8 and the star sits at index 5. The sum is 41^42^43^44 = 04
        // in hex, so the checksum agrees; start character and star stay outside it.
        const int star = l - 3;
        if (work[star] != '*' || !IsUpperHex(work[l - 2]) || !IsUpperHex(work[l - 1])) {
            ++counts[kCountNmeaChecksum];
            return false;
        }
        unsigned char sum = 0;
        for (int i = 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(work[i]);
        if (sum != HexValue(work[l - 2]) * 16 + HexValue(work[l - 1])) {
            ++counts[kCountNmeaChecksum];
            return false;
        }
        // Cutting at the star keeps the checksum out of the last field while the fields are read.
        work[star] = '\0';
        if (FieldHasReservedChars(work, 1, star)) {
            ++counts[kCountNmeaSyntax];
            return false;
        }
        CStrTok tok;
        tok.keepEmpty = true;
        const char* address = tok.SetText(work, ",");
        // The length test must come before Identify, which reads the second character
        // unconditionally.
        if (address == nullptr || std::strlen(address) < 2 || !Identify(address, work[0], id)) {
            tok.Reset();
            work[star] = '*';
            ++counts[kCountNmeaSyntax];
            return false;
        }
        // A formatter with its own checker bypasses the generic count rule entirely.
        const FieldChecker checker = DedicatedFieldChecker(id.formatterCode);
        bool passed = false;
        // An exception from a checker becomes a syntax fault here; the outer handler would return
        // false without counting it.
        try {
            passed = checker != nullptr ? checker(tok, id) : CheckFieldCount(tok, id);
        } catch (...) {
            passed = false;
        }
        tok.Reset();
        if (!passed)
            ++counts[kCountNmeaSyntax];
        work[star] = '*';
        // The result is read from the counts, so a caller must pass a record without earlier NMEA
        // faults, or even a good sentence returns false.
        return counts[kCountNmeaSyntax] == 0 && counts[kCountNmeaChecksum] == 0;
    } catch (...) {
        return false;
    }
}
