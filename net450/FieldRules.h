// Dedicated field checkers of the formatters that have one.
#pragma once

#include "common/StrTok.h"
#include "net450/SentenceValidator.h"

#include <cstring>

using FieldChecker = bool (*)(CStrTok& fields, SentenceId& id);

// The dedicated checker of a formatter code; null for formatters checked by field count only.
FieldChecker DedicatedFieldChecker(int formatterCode);

// Checkers by group, each taking the tokenizer positioned after the address field.
namespace fieldrules {

// Walks the fields of a sentence one by one.
class FieldWalk {
public:
    explicit FieldWalk(CStrTok& t) : tok(t) {}
    // The next field; false when the sentence has no more.
    bool Next()
    {
        field = tok.NextToken(",");
        if (field == nullptr)
            return false;
        length = static_cast<int>(std::strlen(field));
        ++index;
        return true;
    }
    bool Empty() const { return length == 0; }

    CStrTok& tok;
    const char* field = nullptr;
    int length = 0;
    int index = 0; // number of the current field, from 1
};

// Field kinds; each true when the field passes.
bool IsInt(const FieldWalk& f, bool sign = true);
bool IntIn(const FieldWalk& f, int lo, int hi);
bool IntIn(const FieldWalk& f, int from, int to, int lo, int hi);
bool IsDecimal(const FieldWalk& f, bool sign = true);
bool DecimalIn(const FieldWalk& f, double lo, double hi);
bool IsAngle(const FieldWalk& f);
bool IsHex(const FieldWalk& f);
bool IsUpperAlnum(const FieldWalk& f);
bool IsSixBit(const FieldWalk& f);
bool OneOf(const FieldWalk& f, const char* set);
bool IsDigitIn(const FieldWalk& f, char lo, char hi);
bool IsTime(const FieldWalk& f);
bool IsLatitude(const FieldWalk& f);
bool IsLongitude(const FieldWalk& f);
// Empty only while the field it qualifies is empty; when not empty one of set.
bool IsUnitOf(const FieldWalk& f, bool valuePresent, const char* set);
// Integer of exactly n characters in lo..hi.
bool FixedIntIn(const FieldWalk& f, int n, int lo, int hi);
// Alert identifier judged against the manufacturer mnemonic seen before it.
bool IsAlertId(const FieldWalk& f, bool mnemonicPresent);
// Empty, or exactly 3 alphanumeric characters.
bool IsMnemonic(const FieldWalk& f);

bool CheckGga(CStrTok& t, SentenceId& id);
bool CheckGll(CStrTok& t, SentenceId& id);
bool CheckRmc(CStrTok& t, SentenceId& id);
bool CheckGns(CStrTok& t, SentenceId& id);
bool CheckDtm(CStrTok& t, SentenceId& id);
bool CheckZda(CStrTok& t, SentenceId& id);
bool CheckWpl(CStrTok& t, SentenceId& id);
bool CheckGen(CStrTok& t, SentenceId& id);
bool CheckHdt(CStrTok& t, SentenceId& id);
bool CheckThs(CStrTok& t, SentenceId& id);
bool CheckRot(CStrTok& t, SentenceId& id);
bool CheckVhw(CStrTok& t, SentenceId& id);
bool CheckVtg(CStrTok& t, SentenceId& id);
bool CheckVbw(CStrTok& t, SentenceId& id);
bool CheckVdr(CStrTok& t, SentenceId& id);
bool CheckOsd(CStrTok& t, SentenceId& id);
bool CheckDbt(CStrTok& t, SentenceId& id);
bool CheckDpt(CStrTok& t, SentenceId& id);
bool CheckMtw(CStrTok& t, SentenceId& id);
bool CheckMwv(CStrTok& t, SentenceId& id);
bool CheckRsa(CStrTok& t, SentenceId& id);
bool CheckXdr(CStrTok& t, SentenceId& id);
bool CheckTtm(CStrTok& t, SentenceId& id);
bool CheckTlb(CStrTok& t, SentenceId& id);
bool CheckRsd(CStrTok& t, SentenceId& id);
bool CheckTtd(CStrTok& t, SentenceId& id);
bool CheckVdm(CStrTok& t, SentenceId& id);
bool CheckAbm(CStrTok& t, SentenceId& id);
bool CheckBbm(CStrTok& t, SentenceId& id);
bool CheckMeb(CStrTok& t, SentenceId& id);
bool CheckAbk(CStrTok& t, SentenceId& id);
bool CheckAck(CStrTok& t, SentenceId& id);
bool CheckAlr(CStrTok& t, SentenceId& id);
bool CheckAcn(CStrTok& t, SentenceId& id);
bool CheckArc(CStrTok& t, SentenceId& id);
bool CheckAlf(CStrTok& t, SentenceId& id);
bool CheckAlc(CStrTok& t, SentenceId& id);
bool CheckHbt(CStrTok& t, SentenceId& id);
bool CheckNrm(CStrTok& t, SentenceId& id);
bool CheckNrx(CStrTok& t, SentenceId& id);
bool CheckNsr(CStrTok& t, SentenceId& id);
bool CheckRte(CStrTok& t, SentenceId& id);
bool CheckTrc(CStrTok& t, SentenceId& id);
bool CheckTrd(CStrTok& t, SentenceId& id);
bool CheckTut(CStrTok& t, SentenceId& id);
bool CheckTxt(CStrTok& t, SentenceId& id);
bool CheckVer(CStrTok& t, SentenceId& id);

} // namespace fieldrules
