// Walks the fields of a sentence and tells the kinds of field the field rules speak of.
#pragma once

#include "common/StrTok.h"
#include "net450/SentenceValidator.h"

#include <cstring>
#include <string>

namespace fieldrules {

// Walks the fields one by one and remembers where the fields passed stand, for rules that look back.
class FieldWalk {
public:
    explicit FieldWalk(CStrTok& t) : tok(t) {}
    // The next field; false when the sentence has no more.
    bool Next()
    {
        if (field != nullptr && index <= kMaxFields)
            seen[index] = {field, length};
        field = tok.NextToken(",");
        if (field == nullptr)
            return false;
        length = static_cast<int>(std::strlen(field));
        ++index;
        return true;
    }
    bool Empty() const { return length == 0; }

    // Fields passed before the current one (all of them once Next is false), numbered from 1.
    int Length(int i) const { return i >= 1 && i <= kMaxFields ? seen[i].length : 0; }
    bool Present(int i) const { return Length(i) > 0; }
    char FirstChar(int i) const { return Present(i) ? seen[i].start[0] : '\0'; }
    std::string Text(int i) const { return std::string(Present(i) ? seen[i].start : "", Length(i)); }
    bool Reads(int i, const char* text) const
    {
        const int n = static_cast<int>(std::strlen(text));
        return Length(i) == n && (n == 0 || std::strncmp(seen[i].start, text, n) == 0);
    }

    CStrTok& tok;
    const char* field = nullptr;
    int length = 0;
    int index = 0; // number of the current field, from 1

private:
    // A sentence of at most kMaxSentenceLength characters cannot hold more fields.
    static constexpr int kMaxFields = kMaxSentenceLength;
    struct Seen {
        const char* start = nullptr;
        int length = 0;
    };
    Seen seen[kMaxFields + 1] = {};
};

// Field kinds; each true when the current field passes (an empty one passes those of characters).
bool IsDigits(const FieldWalk& f);
bool IntIn(const FieldWalk& f, int lo, int hi);
bool IntIn(const FieldWalk& f, int from, int to, int lo, int hi);
bool IsDecimal(const FieldWalk& f); // '-' allowed
bool IsUnsigned(const FieldWalk& f);
bool IsAngle(const FieldWalk& f); // from 0 to below 360
bool IsHex(const FieldWalk& f);   // upper-case hex digits
bool IsUpperAlnum(const FieldWalk& f);
bool IsAlnum(const FieldWalk& f);
bool IsSixBit(const FieldWalk& f); // encapsulated six-bit characters
bool IsOneOf(const FieldWalk& f, const char* set);
bool IsEachOf(const FieldWalk& f, const char* set);
bool IsDigitIn(const FieldWalk& f, char lo, char hi);
bool IsTime(const FieldWalk& f);      // hhmmss[.ss]
bool IsLatitude(const FieldWalk& f);  // ddmm[.mm]
bool IsLongitude(const FieldWalk& f); // dddmm[.mm]
bool IsDate(const FieldWalk& f);      // ddmmyy: a day 1..31 and a month 1..12
// Integer of exactly n characters in lo..hi.
bool FixedIntIn(const FieldWalk& f, int n, int lo, int hi);
// Alert identifier judged against the manufacturer mnemonic in the field before it.
bool IsAlertId(const FieldWalk& f);

} // namespace fieldrules
