/*
 * Translates the result codes of SENC jobs into fixed texts and picks out the two that are only
 * warnings. Both functions depend on nothing but the code they are given: the text comes from a
 * constant table, the warning test from two direct comparisons. The table's declared size has to
 * follow its rows: more rows than the size do not compile, and fewer leave trailing entries with
 * code 0 and a null text. Code 0 is listed first, so a search for it stops at its real text.
 */
#include "senc/SencResultText.h"

#include <array>
#include <utility>

namespace {

// Codes and their fixed texts, as the operator reads them in the loader's log.
const std::array<std::pair<std::int32_t, const char*>, 50> kTexts{{
        {static_cast<std::int32_t>(0x00000000u), "Operation completed successfully"},
        {static_cast<std::int32_t>(0x00000001u), "Operation completed successfully with true result"},
        {static_cast<std::int32_t>(0x00000002u), "Operation completed successfully with false result"},
        {static_cast<std::int32_t>(0x00000003u), "End of file is reached"},
        {static_cast<std::int32_t>(0x00000004u), "Value is empty or absent"},
        {static_cast<std::int32_t>(0x00000005u), "Something is exist already"},
        {static_cast<std::int32_t>(0x00000006u), "Process was stopped"},
        {static_cast<std::int32_t>(0x80000001u), "Unexpected error occurred during operation"},
        {static_cast<std::int32_t>(0x80000002u), "Unknown error occurred during operation"},
        {static_cast<std::int32_t>(0x80000003u), "Internal error occurred during operation"},
        {static_cast<std::int32_t>(0x80000004u), "Wrong argument passed to function"},
        {static_cast<std::int32_t>(0x80000005u), "NULL pointer passed to function"},
        {static_cast<std::int32_t>(0x80000006u), "Not enough memory for an operation"},
        {static_cast<std::int32_t>(0x80000007u), "Not initialized"},
        {static_cast<std::int32_t>(0x80000008u), "Not supported"},
        {static_cast<std::int32_t>(0x80000009u), "Not implemented"},
        {static_cast<std::int32_t>(0x80000010u), "Operation can't be performed"},
        {static_cast<std::int32_t>(0x80000011u), "Something is not found"},
        {static_cast<std::int32_t>(0x80000012u), "Something is not exist"},
        {static_cast<std::int32_t>(0x80000013u), "No more free space"},
        {static_cast<std::int32_t>(0x80000014u), "Source is not opened"},
        {static_cast<std::int32_t>(0x80000015u), "Reading from write-only source"},
        {static_cast<std::int32_t>(0x80000016u), "Writing to read-only source"},
        {static_cast<std::int32_t>(0x80000017u), "Something is not registered"},
        {static_cast<std::int32_t>(0x80000018u), "Something has wrong format"},
        {static_cast<std::int32_t>(0x80000019u), "Something has wrong type"},
        {static_cast<std::int32_t>(0x80000021u), "Compression or decompression has failed"},
        {static_cast<std::int32_t>(0x80000022u), "Out of range request"},
        {static_cast<std::int32_t>(0x80000023u), "Trying to open read-only for editing"},
        {static_cast<std::int32_t>(0x80000024u), "A data could not be loaded"},
        {static_cast<std::int32_t>(0x80000025u), "Buffer too small"},
        {static_cast<std::int32_t>(0x80000026u), "Not applicable"},
        {static_cast<std::int32_t>(0x80000027u), "Something is already initialized"},
        {static_cast<std::int32_t>(0x80000028u), "Generic access denied"},
        {static_cast<std::int32_t>(0x80000029u), "Not enough parameters"},
        {static_cast<std::int32_t>(0x81000001u), "SSE 01 - Self Signed Key is invalid"},
        {static_cast<std::int32_t>(0x81000002u), "SSE 02 - Format of Self Signed Key file is incorrect"},
        {static_cast<std::int32_t>(0x81000003u), "SSE 03 - SA Signed Data Server Certificate is invalid"},
        {static_cast<std::int32_t>(0x81000004u), "SSE 04 - Format of SA Signed DS Certificate is incorrect"},
        {static_cast<std::int32_t>(0x81000005u), "SSE 05 - SA Digital Certificate (X509) file is not available. A valid certificate can be obtained from the IHO website or your data supplier"},
        {static_cast<std::int32_t>(0x81000006u), "SSE 06 - The SA Signed Data Server Certificate is invalid. The SA may have issued a new public key or the ENC may originate from another service. A new SA public key can be obtained from the IHO website or from your data supplier"},
        {static_cast<std::int32_t>(0x81000007u), "SSE 07 - SA signed DS Certificate file is not available. A valid certificate can be obtained from the IHO website or your data supplier"},
        {static_cast<std::int32_t>(0x81000008u), "SSE 08 - SA Digital Certificate (X509) file incorrect format. A valid certificate can be obtained from the IHO website or your data supplier"},
        {static_cast<std::int32_t>(0x81000009u), "SSE 09 - ENC Signature is invalid"},
        {static_cast<std::int32_t>(0x81000016u), "SSE 16 - ENC CRC value is incorrect. Contact your data supplier as ENC(s) may be corrupted or missing data"},
        {static_cast<std::int32_t>(0x81000022u), "SSE 22 - SA Digital Certificate (X509) has expired. A new SA public key can be obtained from the IHO website or from your data supplier"},
        {static_cast<std::int32_t>(0x81000023u), "SSE 23 - Non sequential update, previous update(s) missing try reloading from the base media. If the problem persists contact your data supplier"},
        {static_cast<std::int32_t>(0x81000024u), "SSE 24 - ENC Signature format incorrect, contact your data supplier"},
        {static_cast<std::int32_t>(0x81000026u), "SSE 26 - This ENC is not authenticated by the IHO acting as the Scheme Administrator"},
        {static_cast<std::int32_t>(0x81000027u), "SSE 27 - ENC cell is not up to date. A New Edition, Re-issue or Update for this cell is missing and therefore MUST NOT be used for Primary NAVIGATION"},
}};

} // namespace

// The codes are signed, so those with the top bit set are negative: 0x81000026 arrives as
// -2130706394. The table casts its unsigned literals to the same type, and the comparison is
// between equal types. The caller gets its own std::string, never a pointer into the table.
std::string SencResultText(std::int32_t code)
{
    // A linear search in which the first match wins, so a code entered twice would show only its
    // earlier text. The order of the rows has no other effect. The codes are hexadecimal though
    // they read like decimal numbers: 0x80000009 is followed by 0x80000010, and the values between
    // them, such as 0x8000000A, are not listed.
    for (const auto& entry : kTexts)
        if (entry.first == code)
            return entry.second;
    // Reached for a code without a row, 0x80000020 for example. The text is the same for each of
    // them and does not contain the code, so a caller that needs the number has to show it itself.
    return "SDKResult do not have case in sdk_result_output";
}

// Does not look at the table, so a new warning code has to be added here as well as there. The
// other codes in the 0x81 range answer false, among them 0x81000022 for an expired certificate and
// 0x81000023 for a missing update. Codes 0 to 6, which are not failures, answer false too.
bool IsSseWarning(std::int32_t code)
{
    return code == static_cast<std::int32_t>(0x81000026u) || code == static_cast<std::int32_t>(0x81000027u);
}
