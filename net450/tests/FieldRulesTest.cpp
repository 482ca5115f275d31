// The dedicated field checkers: form, range and dependencies of the fields of 48 formatters.
#include "net450/SentenceValidator.h"
#include "net450/tests/Net450TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace net450test;

namespace {

// Checks ValidateSentence against tables of sentence bodies with the expected verdict. Passes
// builds a full sentence with Nmea, validates it and returns the verdict, handing out the
// SentenceId on request. RunCases applies it to each row of a table, and the first four tests are
// such tables grouped by subject. The last test calls Passes directly to look at the sentence
// total, number and sequence identifier that validation stored.
bool Passes(const std::string& body, char start = '$', SentenceId* out = nullptr)
{
    std::string s = Nmea(body, start);
    // A fresh object for each call, so a value read from one sentence cannot show up in the next.
    // The -1 checks in the last test depend on this.
    SentenceId id;
    // The counts are dropped here, so a table row proves only that a sentence was refused, not for
    // which reason. A refused row says most when it differs from an accepted one in a single
    // field.
    ReceiverCounters counts;
    // Both pointers lead into the same buffer. The string is a non-const local because data() must
    // give a writable pointer, and it has to outlive the call.
    const bool ok = ValidateSentence(s.c_str(), s.data(), id, counts);
    // Copied for refused sentences too. The last test uses this to see what was read before the
    // fault.
    if (out != nullptr)
        *out = id;
    return ok;
}

// One row of a table. The body carries neither start character nor checksum, since Passes hands it
// to Nmea to be completed.
struct Case {
    const char* body;
    bool passes;
    char start = '$';
};

void RunCases(const std::vector<Case>& cases)
{
    // EXPECT lets the remaining rows run after a mismatch, and the printed start character and
    // body identify the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(Passes(c.body, c.start), c.passes) << c.start << c.body;
}

// Limits are tested from both sides where possible. Positions are degrees times 100 plus minutes,
// so 8959.999 is just under 90 degrees and passes while 9000.000 is refused. The day is not
// checked against its month: 310294 passes, 320394 does not. Zone hours pass at -13 and fail at
// -14.
TEST(FieldRulesTest, PositionAndTime)
{
    // Many rows test one field against another. Age and station in GGA are refused with quality 1
    // and accepted with 2; in GNS they are refused with mode AA and accepted with D. An empty GLL
    // position with status V needs mode N, not A.
    RunCases({
        {"GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true},
        {"GPGGA,123519,9000.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false}, // 90 degrees
        {"GPGGA,123519,8959.999,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true},
        {"GPGGA,123519,,,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false}, // fix without latitude
        {"GPGGA,,,,,,0,,,,,,,,", true},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,2.0,0031", false}, // age with q 1
        {"GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,2.0,0031", true},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,13,0.9,545.4,M,46.9,M,,", false}, // 13 satellites
        {"GPGGA,123519,4807.038,,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},  // latitude without N/S
        {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,", false},  // 13 fields
        {"GPGGA,246000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false}, // hour 24
        {"GPGLL,4916.45,N,12311.12,W,225444,A,A", true},
        {"GPGLL,,,,,225444,V,N", true},
        {"GPGLL,,,,,225444,V,A", false},
        {"GPGLL,4916.45,N,18000.00,W,225444,A,A", false}, // 180 degrees
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S", true},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A", false},  // 12 fields
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,310294,003.1,W,A,S", true}, // 31 February
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,320394,003.1,W,A,S", false},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,360.0,230394,003.1,W,A,S", false},
        {"GPRMC,,V,,,,,,,,,,N,V", true},
        {"GPGNS,122310.2,3722.425671,N,12258.856215,W,AA,14,0.9,1005.543,6.5,,,S", true},
        {"GPGNS,122310.2,,,,,,14,,,,,,", true},  // continuation sentence
        {"GPGNS,,,,,,,14,,,,,,", false},         // continuation without time
        {"GNGNS,122310.2,,,,,,14,,,,,,", false}, // GN is never a continuation
        {"GPGNS,122310.2,3722.425671,N,12258.856215,W,AA,14,0.9,1005.543,6.5,2.0,0031,S", false},
        {"GPGNS,122310.2,3722.425671,N,12258.856215,W,D,14,0.9,1005.543,6.5,2.0,0031,S", true},
        {"GPDTM,W84,,0.0,N,0.0,E,0.0,W84", true},
        {"GPDTM,999,,,N,0.0,E,0.0,W84", false}, // user datum needs its offsets
        {"GPDTM,999,A,1.0,N,2.0,E,3.0,W84", true},
        {"GPDTM,W84,,1.0,,0.0,E,0.0,W84", false}, // offset without its N/S
        {"GPDTM,W84,,0.0,N,1.0,,0.0,W84", false}, // offset without its E/W
        {"GPDTM,W84,,,N,,X,,W84", false},         // a unit letter is tested without its offset
        {"GPZDA,201530.00,04,07,2002,00,00", true},
        {"GPZDA,201530.00,04,07,,00,00", false},
        {"GPZDA,201530.00,,,,,", true},
        {"GPZDA,201530.00,04,07,2002,-14,00", false},
        {"GPZDA,201530.00,04,07,2002,-13,00", true},
        {"GPZDA,201530.00,04,07,2002,+01,00", false},
        {"GPZDA,201530.00,04,07,2002,-1,00", false}, // negative zone hours take three characters
        {"GPWPL,4917.16,N,12310.64,W,003", true},
        {"GPWPL,4917.16,N,12310.64,W,", false},
        {"GPGEN,0A1F,123519,0000,FFFF", true},
        {"GPGEN,0a1f,123519", false},
    });
}

// Directions stop short of a full circle: 359.9 passes and 360.0 is refused. A sign depends on the
// field: VBW takes -0.0 and ROT takes -0.5, but VTG refuses a speed of -005.5. An empty reading
// must agree with its status, so THS without a heading passes with V and fails with A.
TEST(FieldRulesTest, HeadingSpeedDepthWeather)
{
    // XDR comes in groups of four fields: type, value, unit and name. Three fields are refused and
    // eight make two groups. The unit is judged by the type, so C takes C or nothing but not F,
    // and a switch value of 2 is refused where 1 passes.
    RunCases({
        {"HEHDT,,", true},
        {"HEHDT,360.0,T", false},
        {"HEHDT,359.9,T", true},
        {"HEHDT,359.9,", false},
        {"HEHDT,359.9,M", false},
        {"HETHS,123.4,A", true},
        {"HETHS,,A", false},
        {"HETHS,,V", true},
        {"HEROT,-0.5,A", true},
        {"HEROT,,A", false},
        {"HEROT,+000.05,A", false}, // a plus sign is not a number here
        {"VWVHW,,T,,M,5.0,N,9.3,K", true},
        {"VWVHW,,T,,M,5.0,K,9.3,K", false},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", true},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", false},
        {"GPVTG,054.7,T,034.4,M,-005.5,N,010.2,K,A", false},
        {"VMVBW,0.0,-0.0,A,-0.0,-0.0,A,-0.0,A,-0.0,A", true},
        {"VMVBW,0.0,-0.0,,-0.0,-0.0,A,-0.0,A,-0.0,A", false},
        {"INVDR,292.6,T,,,0.02,N", true},
        {"RAOSD,110.9,A,9.0,P,0.0,P,,,N", true},
        {"RAOSD,110.9,A,9.0,P,1.0,P,,,", false}, // speed without its units
        {"RAOSD,,,,,,,,,", true},
        {"SDDBT,12.1,f,3.7,M,2.0,F", true},
        {"SDDBT,12.1,F,3.7,M,2.0,F", false},
        {"SDDPT,3.7,0.5,", true},
        {"SDDPT,3.7,x,", false},
        {"YXMTW,17.5,C", true},
        {"WIMWV,214.8,R,0.1,K,A", true},
        {"WIMWV,214.8,R,0.1,K,", false},
        {"WIMWV,214.8,X,0.1,K,A", false},
        {"AGRSA,10.5,A,,V", true},
        {"AGRSA,,A,,V", false},
        {"YXXDR,C,21.5,C,AIR", true},
        {"YXXDR,C,21.5,,AIR", true},
        {"YXXDR,C,21.5,F,AIR", false},
        {"YXXDR,S,1, ,SWITCH", true},
        {"YXXDR,S,2,,SWITCH", false},
        {"YXXDR,,21.5,M,X,P,1.02,B,BARO", false}, // B is not a pressure unit
        {"YXXDR,,21.5,M,X,P,1.02,P,BARO", true},
        {"YXXDR,C,21.5,C", false},
        {"YXXDR,G,1, ,X,A,2,D,Y", true}, // G has no unit
        {"YXXDR,G,1,X,X", false},
    });
}

// The same position has different ranges in different formatters: sequence identifier 7 is refused
// in ABM but accepted in BBM, and MEB refuses 4. The last field of the AIS sentences passes with 0
// and fails with 6. A VDM of two sentences needs an identifier, and its number may not exceed the
// total, so 2,3 is refused.
TEST(FieldRulesTest, TargetsAndAis)
{
    // ABK ties the addressee to the message type: type 7 needs both the identifier and the
    // channel, while type 8 passes with both empty. TLB labels come in pairs, so an odd number of
    // fields fails. TTD numbers take no lower-case hexadecimal, which is why 0a is refused.
    RunCases({
        {"RATTM,01,1.5,45.0,T,10.0,90.0,T,0.5,10.0,N,TGT,T,,123519,A", true},
        {"RATTM,01,1.5,,T,10.0,90.0,T,0.5,10.0,N,TGT,T,,123519,A", false}, // distance without bearing
        {"RATTM,1234,1.5,45.0,T,10.0,90.0,T,0.5,10.0,N,TGT,T,,123519,A", false},
        {"RATTM,01,,,,,,,,,,,T,,,", true},
        {"RATTM,01,1.5,45.0,T,,,,,,,TGT,T,,,", false}, // units missing
        {"RATLB,1,ONE,2,TWO", true},
        {"RATLB,1,ONE,2", false}, // odd count
        {"RATLB,,ONE", false},
        {"RARSD,1.0,10.0,,,2.0,20.0,,,,,,N,C", true},
        {"RARSD,1.0,,,,,,,,,,,,N,C", false},
        {"RARSD,,,,,,,,,,,,,,", true},
        {"AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", true, '!'},
        {"AIVDM,2,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", false, '!'}, // total 2 without identifier
        {"AIVDM,2,3,1,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", false, '!'},
        {"AIVDM,1,1,,A,13aG?X,0", false, '!'},
        {"AIVDM,1,1,,C,13aG?P0,0", false, '!'},
        {"AIVDM,1,1,,A,13aG?P0,6", false, '!'},
        {"AIVDO,1,1,,,13aG?P0,0", true, '!'},
        {"AIVDM,1,1,,A,13aGX,0", true, '$'}, // '$' VDM is not the AIS formatter: generic rule
        {"AIABM,1,1,0,123456789,A,6,ABCD,6", false, '!'},
        {"AIABM,1,1,0,123456789,A,6,ABCD,0", true, '!'},
        {"AIABM,1,1,7,123456789,A,6,ABCD,0", false, '!'},
        {"AIBBM,1,1,7,A,8,ABCD,0", true, '!'},
        {"AIBBM,1,1,7,A,8,ABCD", false, '!'},
        {"AIMEB,1,1,0,123456789,A,1,2,3,4,5,6,ABCD,0", true, '!'},
        {"AIMEB,1,1,4,123456789,A,1,2,3,4,5,6,ABCD,0", false, '!'},
        {"AIMEB,1,1,0,123456789,A,1,2,3,4,5,6,ABCD,6", false, '!'},
        {"AIABK,123456789,A,7,1,0", true},
        {"AIABK,,A,7,1,0", false},
        {"AIABK,123456789,,7,1,0", false},
        {"AIABK,,,8,5,0", true},
        {"AIABK,123456789,A,15,1,0", false},
        {"AITTD,01,01,,13aG?P0,0", true, '!'},
        {"AITTD,02,03,1,13aG?P0,0", false, '!'},
        {"AITTD,0a,01,,13aG?P0,0", false, '!'},
    });
}

// Later sentences of a group follow other rules than the first. The second ALF sentence must leave
// its time empty and may carry a text of 24 characters, which the first may not. NRX needs its
// time in sentence 001 but may omit time and date in 002, though a day alone is refused. RTE needs
// its mode letter only in the first sentence.
TEST(FieldRulesTest, AlertsNavtexAndOthers)
{
    // ALC has four leading fields and four per declared entry: one entry makes 8 fields, two make
    // 12, none leaves 4. An alert identifier of 10001 needs a mnemonic, while 9999 must not have
    // one.
    RunCases({
        {"ECACK,001", true},
        {"ECACK,01", false},
        {"ECALR,123519.00,001,A,V,Text", true},
        {"ECALR,123519.00,01,A,V,Text", false},
        {"ECACN,123519.00,,3015,1,A,C", true},
        {"ECACN,123519.00,,10001,1,A,C", false}, // large identifier needs the mnemonic
        {"ECACN,123519.00,ABC,9999,1,A,C", false},
        {"ECACN,123519.00,ABC,10001,1,A,C", true},
        {"ECACN,123519.00,,3015,1,A,D", false},
        {"ECARC,123519.00,,3015,1,S", true},
        {"ECALF,1,1,0,123519.00,B,W,V,,3015,1,1,0,Short text", true},
        {"ECALF,2,2,0,,,,,,3015,1,1,0,Long explanation", true},
        {"ECALF,2,2,0,123519.00,,,,,3015,1,1,0,Long explanation", false},
        {"ECALF,1,1,0,123519.00,B,W,V,,3015,1,1,0,Text longer than sixteen", false},
        {"ECALF,2,2,0,,,,,,3015,1,1,0,Text longer than sixteen", true},
        {"ECALC,01,01,00,1,,3015,1,1", true},
        {"ECALC,01,01,00,2,,3015,1,1", false},   // two entries declared, one carried
        {"ECALC,01,01,00,1,,3015,1,1,X", false}, // 9 fields
        {"ECALC,01,01,00,0", true},
        {"ECALC,01,01,00,2,,3015,1,1,ABC,10005,,2", true},
        {"ECHBT,60,A,1", true},
        {"ECHBT,,,", true},
        {"ECHBT,60,X,1", false},
        {"CRNRM,1,1,0000000F,0000000F,C", true},
        {"CRNRM,1,0,0000000F,0000000F,C", false},
        {"CRNRX,007,001,00,IE69,1,135600,27,06,2001,241,3,A,==========", true},
        {"CRNRX,007,002,00,,,,,,,,,,text", true},
        {"CRNRX,007,001,00,IE69,1,,27,06,2001,241,3,A,text", false}, // first sentence needs its time
        {"CRNRX,007,001,00,IE69,1,135600,27,,2001,241,3,A,text", false},
        {"CRNRX,007,002,00,,,,27,,,,,,text", false}, // a day without month and year
        {"CRNSR,P,A,F,V,D,N,N,A,P,V,W,P,A", true},
        {"CRNSR,P,A,F,V,D,N,N,A,P,V,X,P,A", false},
        {"GPRTE,2,1,c,0,W1,W2,W3", true},
        {"GPRTE,2,1,,0,W1,W2,W3", false},
        {"GPRTE,2,2,,0,W4", true},
        {"GPRTE,2,3,c,0,W4", false},
        {"GPRTE,2,2,,0,W4,", false},
        {"AGTRC,1,50.0,P,10.0,P,,B,C", true},
        {"AGTRC,1,100.5,P,10.0,P,,B,C", false},
        {"AGTRC,1,50.0,P,360,D,,B,C", false},
        {"AGTRC,1,50.0,P,359.9,D,,B,C", true},
        {"AGTRD,1,50.0,R,10.0,P,", true},
        {"AGTRD,1,50.0,X,10.0,P,", false},
        {"EITUT,EI,01,01,,U,48656C6C6F", true},
        {"EITUT,EI,02,01,,U,48656C6C6F", false},
        {"EITUT,EI,01,01,,P123,48656C6C6F", true},
        {"EITUT,EI,01,01,,17,48656C6C6F", false},
        {"EITUT,EI,01,01,,16,48656c", false},
        {"GPTXT,01,01,,text", true},
        {"GPTXT,02,01,,text", false},
        {"GPTXT,02,03,01,text", false},
        {"EIVER,1,1,AI,ACME,ID1,SN1,SW1,HW1,X,1", true},
        {"EIVER,1,1,AI,ACME,ID1,SN1,SW1,HW1,X,", true},
        {"EIVER,2,1,AI,ACME,ID1,SN1,SW1,HW1,X,", false},
        {"EIVER,1,1,Ai,ACME,ID1,SN1,SW1,HW1,X,", false},
        {"EIVER,2,3,AI,ACME,ID1,SN1,SW1,HW1,X,1", true}, // the number is not held to the total
    });
}

// Each call overwrites the same id through the out pointer, so the checks after a call describe
// that sentence alone.
TEST(FieldRulesTest, MultiSentenceFieldsAreStored)
{
    SentenceId id;
    ASSERT_TRUE(Passes("AIVDM,2,1,3,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", '!', &id));
    EXPECT_EQ(id.sentenceTotal, 2);
    EXPECT_EQ(id.sentenceNumber, 1);
    EXPECT_EQ(id.sequenceId, 3);
    ASSERT_TRUE(Passes("AIVDM,1,1,,A,13aG?P0,0", '!', &id));
    EXPECT_EQ(id.sequenceId, -1) << "an empty identifier leaves the receiver's -1";
    ASSERT_TRUE(Passes("GPRTE,3,2,,0,W4", '$', &id));
    EXPECT_EQ(id.sentenceTotal, 3);
    EXPECT_EQ(id.sentenceNumber, 2);
    // RTE carries a total and a number but no sequence identifier, so the starting value stays.
    EXPECT_EQ(id.sequenceId, -1);
    ASSERT_TRUE(Passes("ECALC,02,01,07,0", '$', &id));
    // The two-digit field 07 is stored as the number 7.
    EXPECT_EQ(id.sequenceId, 7);
    ASSERT_TRUE(Passes("HEHDT,1.0,T", '$', &id));
    // HDT is a single sentence without these fields, so the total stays at -1 as well.
    EXPECT_EQ(id.sentenceTotal, -1);
    // A later fault leaves the values read before it.
    EXPECT_FALSE(Passes("AIVDM,2,1,3,A,13aGX,0", '!', &id));
    // The X in the payload comes after the total and the identifier, which were already stored
    // when the sentence was refused. A caller must therefore go by the verdict and not take filled
    // values as a sign of success.
    EXPECT_EQ(id.sentenceTotal, 2);
    EXPECT_EQ(id.sequenceId, 3);
}

} // namespace
