// Texts of the result codes and the data-server table.
#include "exchangeset/S63Results.h"

#include "exchangeset/S63Manager.h"

#include <array>
#include <map>
#include <utility>

namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and no other static object has to be initialised before it. The key is the program's own result
// code; the SSE number inside a text is separate, as with -21, which carries SSE 03. Codes -28 and
// -46 share one text, so a text can't be turned back into its code.
const std::map<int, const char*>& ResultTexts()
{
    static const std::map<int, const char*> texts = {
        {4, "Skipped"},
        {3, "Finished"},
        {1, "Success, but no dataserver specified"},
        {0, "Success"},
        {-1, "Unspecified error"},
        {-2, "Invalid argument"},
        {-3, "Exception occurred"},
        {-11, "System files not found!"},
        {-15, "Error initializing C-Map interfaces"},
        {-21, "SSE 03 - SA Signed Data Server Certificate is invalid"},
        {-22, "SSE 08 - SA Digital Certificate (X509) file incorrect format. A valid certificate can be "
              "obtained from the IHO website or your data supplier"},
        {-23, "SSE 07 - SA signed DS Certificate file is not available. A valid certificate can be obtained "
              "from the IHO website or your data supplier"},
        {-24,
         "SSE 06 - The SA Digital Certificate (X509) is invalid. The SA may have issued a new public key "
         "or the ENC may originate from another service. A new SA public key can be obtained from the "
         "IHO website or from your data supplier"},
        {-25, "SSE 05 - SA Digital Certificate (X509) file is not available. A valid certificate can be "
              "obtained from the IHO website or your data supplier"},
        {-26, "SSE 24 - ENC Signature format incorrect, contact your data supplier."},
        {-27, "ENC signature file not found"},
        {-28, "SSE 16 - ENC CRC value is incorrect. Contact your data supplier as ENC(s) may be corrupted or "
              "missing data."},
        {-29, "SSE 09 - ENC Signature is invalid"},
        {-30, "ENC file not found"},
        {-32, "ENC Edition number is invalid"},
        {-33, "ENC Update number is invalid"},
        {-35, "No valid chart data found in selected location"},
        {-36, "SERIAL.ENC file is invalid"},
        {-37, "This system does not support the S63 version of specified data"},
        {-39, "CATALOG.031 file is invalid"},
        {-40, "Critical unspecified error"},
        {-41, "Unable to initialize GeoDatabase components"},
        {-42, "SA digital certificate has not yet been trusted"},
        {-43, "Certificate has not yet been trusted"},
        {-46, "SSE 16 - ENC CRC value is incorrect. Contact your data supplier as ENC(s) may be corrupted or "
              "missing data."},
        {-47, "SSE 22 - Digital Certificate (X509) has expired. A new public key can be obtained from your "
              "data supplier."},
        {-48, "SSE 22 - SA Digital Certificate (X509) has expired. A new SA public key can be obtained from "
              "the IHO website or from your data supplier."},
        {-51, "SSE 02 - Format of SA Self Signed Key file is incorrect. A new SA public key can be obtained "
              "from the IHO website or from your data supplier."},
        {-56, "Error while performing a filesystem operation."},
        {-57, "Error in database of installed base media."},
        {-58, "STATUS.LST file is invalid."},
        {-59, "PRODUCTS.TXT file is invalid."},
        {-60, "SSE 23 - Non sequential update, previous update(s) missing try reloading from the base media. "
              "If the problem persists contact your data supplier."},
        {-63, "Aborted by user."},
        {-64, "Format error loading chart database status file."},
        {-65, "Format error loading list of S57 outdated charts."},
    };
    return texts;
}

// Names are Windows-1252 bytes as the program stores them.
const std::array<std::pair<const char*, const char*>, 32> kDataServers = {{
    {"PM", "Primar"},
    {"GB", "United Kingdom Hydrographic Office (AVCS)"},
    {"AU", "Australian Hydrographic Service"},
    {"AZ", "Azerbaijan Navy, Service of Navigation and Okeanography Service"},
    {"86", "Beijing Situo Ocean Information Technology Co., Ltd"},
    {"49", "ChartWorld GmbH & Co KG"},
    {"CL", "Chilean Hydrographic Office (SHOA)"},
    {"C1", "China Navigation Publications Press (NGD of the Chinese Navy)"},
    {"48", "C-Map Norway AS / C-Map India Pvt. Ltd."},
    {"31", "Datema Delfzijl"},
    {"PE", "Direcci\xf3"
           "n de Hidrograf\xed"
           "a y Navegaci\xf3"
           "n de la Marina"},
    {"RO", "Directia Hidrografica Maritima"},
    {"47", "ECC AS"},
    {"CN", "Electronic Navigational Chart Centre, China MSA"},
    {"IN", "Indian National Hydrographic Office (INHO)"},
    {"ID", "Indonesian Hydro-Oceanographic Office"},
    {"JP", "Japan Hydrographic & Oceanographic Dept."},
    {"81", "Japan Hydrographic Association"},
    {"44", "Kelvin Hughes"},
    {"50", "Maris"},
    {"MY", "National Hydrographic Centre"},
    {"KR", "National Oceanographic Research Institute (NORI)"},
    {"NO", "Norwegian Hydrographic Service"},
    {"TR", "Office of Navigation, Hydrography and Oceanography, Turkey"},
    {"PT", "Portuguese Hydrographic Office "},
    {"34", "Satlink"},
    {"7C", "SevenCs AG & Co KG"},
    {"TH", "Thailand Hydrographic Office"},
    {"2T", "Transas"},
    {"UA", "Ukraine State Hydrographic Service"},
    {"J7", "ChartCo OCEANS ENC Service"},
    {"6N", "Ostrel"},
}};

} // namespace

// The lookup uses find, since the table is const and a missing code must not add an entry. Gaps in
// the numbering, such as -31 or -34, give "Unknown", so a new result code shows that word until it
// gets a text in the table.
std::string S63Manager::ResultText(int code)
{
    const auto& texts = ResultTexts();
    const auto it = texts.find(code);
    return it == texts.end() ? "Unknown" : it->second;
}

// The table's length is written into its type. A further entry needs a larger number there, or the
// code won't compile; a number larger than the list would leave null pointers at the end, which
// the functions below would turn into strings. Returned as int so that it compares with signed
// indexes.
int DataServerCount()
{
    return static_cast<int>(kDataServers.size());
}

// Valid indexes run from 0 to the count less one: 0 gives "PM", 31 gives "6N", and 32 or -1 gives
// an empty string. The test for a negative index comes before the subscript, where it would turn
// into a huge unsigned number.
std::string DataServerCodeAt(int index)
{
    return index >= 0 && index < DataServerCount() ? kDataServers[index].first : "";
}

// Takes the same index as DataServerCodeAt, with the same empty result out of range. The bytes are
// returned undecoded, so a caller that reads them as UTF-8 would garble the accented letters of
// the "PE" entry. That literal is split after its escapes because a following "a" would be read as
// another hexadecimal digit.
std::string DataServerNameAt(int index)
{
    return index >= 0 && index < DataServerCount() ? kDataServers[index].second : "";
}

// The result is the position in the table, ready for DataServerNameAt: "GB" is the second entry,
// so it gives 1. An unknown code gives -1, which that function answers with an empty name.
// Inserting an entry shifts the index of those after it, so an index kept across such a change
// would point to another server.
int FindDataServer(const std::string& code)
{
    if (code.empty())
        return -1;
    // The comparison is by content and exact: "gb" or "GB " finds nothing, so padding has to be
    // removed before the call.
    for (int i = 0; i < DataServerCount(); ++i)
        if (code == kDataServers[i].first)
            return i;
    return -1;
}
