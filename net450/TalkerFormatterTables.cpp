// The talker and formatter tables and the classifications built on their codes.
#include "net450/TalkerFormatterTables.h"

#include <cstring>

// '?' and two characters per talker; the order is the table's own and fixes the codes.
const char TalkerTable[] = "?AG?AP?AI?BI?BN?CD?CR?CS?CT?CV?CX?DF?DU?EC?EI?EP?ER?FD?FE?FR"
                           "?FS?GA?GP?GL?GN?HC?HE?HF?HN?HD?HS?II?IN?LC?NL?RA?RC?SD?SG?SN"
                           "?SS?TI?UP?U0?U1?U2?U3?U4?U5?U6?U7?U8?U9?VD?VM?VW?VR?WD?WL?YX"
                           "?ZA?ZC?ZQ?ZV?WI";
// Start character, "??" and three characters per formatter; codes 110..114 follow the alphabetical run.
const char FormatterTable[] = "$??AAM$??ABK!??ABM$??ACA$??ACK$??ACS$??AIR$??AKD$??ALA$??ALR"
                              "$??APB!??BBM$??BEC$??BOD$??BWC$??BWR$??BWW$??CBR$??CUR$??DBT"
                              "$??DDC$??DOR$??DPT$??DSC$??DSE$??DTM$??ETL$??EVE$??FIR$??FSI"
                              "$??GBS$??GEN$??GFA$??GGA$??GLL$??GNS$??GRS$??GSA$??GST$??GSV"
                              "$??HBT$??HDG$??HDT$??HMR$??HMS$??HSC$??HSS$??HTC$??HTD$??LR1"
                              "$??LR2$??LR3$??LRF$??LRI!??MEB$??MSK$??MSS$??MTW$??MWD$??MWV"
                              "$??NAK$??NRM$??NRX$??OSD$??POS$??PRC$??RMA$??RMB$??RMC$??ROR"
                              "$??ROT$??RPM$??RSA$??RSD$??RTE$??SFI$??SSD$??STN$??THS$??TLB"
                              "$??TLL$??TRC$??TRD!??TTD$??TTM$??TUT$??TXT$??UID$??VBW!??VDM"
                              "!??VDO$??VDR$??VER$??VHW$??VLW$??VPW$??VSD$??VTG$??WAT$??WCV"
                              "$??WNC$??WPL$??XDR$??XTE$??XTR$??ZDA$??ZDL$??ZFO$??ZTG$??ACN"
                              "$??ALC$??ALF$??ARC$??NSR";

static_assert(sizeof TalkerTable - 1 == kTalkerCount * 3);
static_assert(sizeof FormatterTable - 1 == kFormatterCount * 6);

namespace {

int FindEntry(const char* table, const char* key, int width)
{
    const char* hit = std::strstr(table, key);
    return hit ? static_cast<int>(hit - table) / width + 1 : 0;
}

} // namespace

int TalkerCode(char a, char b)
{
    const char key[] = {'?', a, b, '\0'};
    if (a == '\0' || b == '\0' || a == '?' || b == '?')
        return 0;
    return FindEntry(TalkerTable, key, 3);
}

int FormatterCode(char start, const char* formatter)
{
    if (!formatter || std::strlen(formatter) < 3)
        return 0;
    const char key[] = {start, '?', '?', formatter[0], formatter[1], formatter[2], '\0'};
    for (int i = 0; i < 3; ++i)
        if (formatter[i] == '?')
            return 0;
    if (start == '?')
        return 0;
    return FindEntry(FormatterTable, key, 6);
}

bool IsReplaceableFormatter(int code)
{
    switch (code) {
    case 20:
    case 23:
    case 26:
    case 31:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 41:
    case 42:
    case 43:
    case 58:
    case 59:
    case 60:
    case 64:
    case 67:
    case 68:
    case 69:
    case 70:
    case 71:
    case 73:
    case 74:
    case 79:
    case 89:
    case 92:
    case 94:
    case 95:
    case 98:
    case 99:
    case 106:
        return true;
    default:
        return false;
    }
}

int FormatterCategory(int code)
{
    switch (code) {
    case 26:
    case 31:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 69:
    case 98:
    case 106:
        return 1;
    case 42:
    case 43:
    case 71:
    case 79:
        return 2;
    case 89:
    case 92:
    case 94:
        return 3;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 12:
    case 18:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 77:
    case 90:
    case 91:
    case 97:
        return 4;
    case 64:
    case 74:
    case 80:
    case 81:
    case 84:
    case 85:
        return 5;
    case 19:
    case 20:
    case 23:
    case 58:
    case 59:
    case 60:
    case 95:
    case 96:
        return 6;
    case 27:
    case 32:
    case 66:
    case 70:
    case 72:
    case 73:
    case 82:
    case 83:
    case 103:
        return 7;
    case kProprietaryCode:
        return 8;
    case 62:
    case 63:
    case 67:
    case 68:
    case 75:
    case 102:
    case 114:
        return 9;
    default:
        return 0;
    }
}

const char* TransmissionGroupPortText(int port)
{
    static const char* const kTexts[] = {"60001", "60002", "60003", "60004", "60005", "60006",
                                         "60007", "60008", "60009", "60010", "60011", "60012",
                                         "60013", "60014", "60015", "60016"};
    if (port >= 60001 && port <= 60016)
        return kTexts[port - 60001];
    return port == 999 ? "99999" : "00000";
}
