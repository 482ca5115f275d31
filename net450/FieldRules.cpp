// Field kinds of the dedicated checkers and the choice of checker by formatter code.
#include "net450/FieldRules.h"

#include "net450/TalkerFormatterTables.h"
#include "sensors/FieldValidators.h"

#include <cstdlib>

namespace fieldrules {

bool IsInt(const FieldWalk& f, bool sign)
{
    return !FieldNotInt(f.field, 0, f.length, sign);
}

bool IntIn(const FieldWalk& f, int lo, int hi)
{
    return !FieldIntOutOfRange(f.field, 0, f.length, lo, hi);
}

bool IntIn(const FieldWalk& f, int from, int to, int lo, int hi)
{
    return !FieldIntOutOfRange(f.field, from, to, lo, hi);
}

bool IsDecimal(const FieldWalk& f, bool sign)
{
    return !FieldNotDecimal(f.field, 0, f.length, sign);
}

bool DecimalIn(const FieldWalk& f, double lo, double hi)
{
    return !FieldDecimalOutOfRange(f.field, 0, f.length, lo, hi);
}

bool IsAngle(const FieldWalk& f)
{
    return DecimalIn(f, 0.0, 360.0);
}

bool IsHex(const FieldWalk& f)
{
    return !FieldNotHex(f.field, 0, f.length);
}

bool IsUpperAlnum(const FieldWalk& f)
{
    return !FieldNotUpperAlnum(f.field, 0, f.length);
}

bool IsSixBit(const FieldWalk& f)
{
    return !FieldNotSixBit(f.field, f.length);
}

bool OneOf(const FieldWalk& f, const char* set)
{
    return f.length == 1 && std::strchr(set, f.field[0]) != nullptr;
}

bool IsDigitIn(const FieldWalk& f, char lo, char hi)
{
    return f.length == 1 && f.field[0] >= lo && f.field[0] <= hi;
}

bool IsTime(const FieldWalk& f)
{
    return f.length >= 6 && IntIn(f, 0, 2, 0, 23) && IntIn(f, 2, 4, 0, 59) && IntIn(f, 4, 6, 0, 59) &&
           !FieldDecimalOutOfRange(f.field, 4, f.length, 0.0, 60.0);
}

bool IsLatitude(const FieldWalk& f)
{
    return f.length >= 4 && IntIn(f, 0, 2, 0, 89) && IntIn(f, 2, 4, 0, 59) &&
           !FieldDecimalOutOfRange(f.field, 2, f.length, 0.0, 60.0);
}

bool IsLongitude(const FieldWalk& f)
{
    return f.length >= 5 && IntIn(f, 0, 3, 0, 179) && IntIn(f, 3, 5, 0, 59) &&
           !FieldDecimalOutOfRange(f.field, 3, f.length, 0.0, 60.0);
}

bool IsUnitOf(const FieldWalk& f, bool valuePresent, const char* set)
{
    return f.Empty() ? !valuePresent : OneOf(f, set);
}

bool FixedIntIn(const FieldWalk& f, int n, int lo, int hi)
{
    return f.length == n && IntIn(f, lo, hi);
}

bool IsAlertId(const FieldWalk& f, bool mnemonicPresent)
{
    if (f.Empty() || f.length > 7 || !IntIn(f, 1, 9999999))
        return false;
    const int value = std::atoi(f.field);
    return value < 10000 ? !mnemonicPresent : mnemonicPresent;
}

bool IsMnemonic(const FieldWalk& f)
{
    return f.Empty() || (f.length == 3 && !FieldNotAlnum(f.field, 0, 3));
}

} // namespace fieldrules

FieldChecker DedicatedFieldChecker(int formatterCode)
{
    using namespace fieldrules;
    switch (formatterCode) {
    case 34:
        return CheckGga;
    case 35:
        return CheckGll;
    case 69:
        return CheckRmc;
    case 36:
        return CheckGns;
    case 26:
        return CheckDtm;
    case 106:
        return CheckZda;
    case 102:
        return CheckWpl;
    case 32:
        return CheckGen;
    case 43:
        return CheckHdt;
    case 79:
        return CheckThs;
    case 71:
        return CheckRot;
    case 94:
        return CheckVhw;
    case 98:
        return CheckVtg;
    case 89:
        return CheckVbw;
    case 92:
        return CheckVdr;
    case 64:
        return CheckOsd;
    case 20:
        return CheckDbt;
    case 23:
        return CheckDpt;
    case 58:
        return CheckMtw;
    case 60:
        return CheckMwv;
    case 73:
        return CheckRsa;
    case 103:
        return CheckXdr;
    case 85:
        return CheckTtm;
    case 80:
        return CheckTlb;
    case 74:
        return CheckRsd;
    case 84:
        return CheckTtd;
    case 90:
    case 91:
        return CheckVdm;
    case 3:
        return CheckAbm;
    case 12:
        return CheckBbm;
    case 55:
        return CheckMeb;
    case 2:
        return CheckAbk;
    case 5:
        return CheckAck;
    case 10:
        return CheckAlr;
    case 110:
        return CheckAcn;
    case 113:
        return CheckArc;
    case 112:
        return CheckAlf;
    case 111:
        return CheckAlc;
    case 41:
        return CheckHbt;
    case 62:
        return CheckNrm;
    case 63:
        return CheckNrx;
    case 114:
        return CheckNsr;
    case 75:
        return CheckRte;
    case 82:
        return CheckTrc;
    case 83:
        return CheckTrd;
    case 86:
        return CheckTut;
    case 87:
        return CheckTxt;
    case 93:
        return CheckVer;
    default:
        return nullptr;
    }
}
