// Edition and update sequence of a cell file against the state of the same cell (S-58 rules on the file
// extension, EDTN, UPDN, UADT and ISDT), and the texts of the check codes.
#include "exchangeset/S63Manager.h"

#include "common/DayCountDate.h"
#include "exchangeset/S63FileNames.h"

#include <cstdio>

namespace {

// "yyyymmdd" of a set date; empty for the unset value 1.0.
std::string DateTextS58Checks(double date)
{
    DateTimeParts parts;
    if (date == 1.0 || !DecodeDayCountDate(date, parts))
        return {};
    char text[16];
    // Zero padding to a fixed width lets the callers compare dates as plain strings: "20240105"
    // sorts before "20240112", and an empty text sorts before both.
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts.year, parts.month, parts.day);
    return text;
}

// The applied date is not required here, so an accepted cell can still have none and the rules
// must handle its empty text.
bool Complete(const S57_VerifyData& data)
{
    return !data.cellName.empty() && s63names::WholeNumber(data.fileExtension) >= 0 && data.edition >= 0 &&
           data.updateNumber >= 0 && data.issueDate != 1.0;
}

} // namespace

// Returns 0 when the file may follow the loaded cell, 1 or 2 for information and a negative code
// for a refusal. The first broken rule decides the code, so the order of the tests is part of the
// result. A null `present` means that no such cell is loaded.
int S63Manager::CheckUpdateSequence(const S57_VerifyData* present, const S57_VerifyData* incoming)
{
    if (!incoming)
        return -3;
    try {
        const S57_VerifyData& n = *incoming;
        // Tested before completeness, because a header-only update may lack the other fields. With
        // edition 3 loaded, edition 4 gives 1, while edition 0 gives 2 even with no cell loaded.
        if (n.headerOnly && n.fileExtension != "000") {
            if (n.edition == 0)
                return 2;
            if (present && n.edition == present->edition + 1)
                return 1;
        }
        if (!Complete(n))
            return -4;
        const std::string nIssue = DateTextS58Checks(n.issueDate), nApplied = DateTextS58Checks(n.updateDate);
        // Takes the place of a cell that is not loaded; its empty name is what the rules below
        // test for.
        S57_VerifyData empty;
        empty.edition = empty.updateNumber = empty.baseEdition = empty.baseUpdate = 0;
        std::string pIssue, pApplied;
        if (present) {
            if (!Complete(*present))
                return -5;
            pIssue = DateTextS58Checks(present->issueDate);
            pApplied = DateTextS58Checks(present->updateDate);
        }
        const S57_VerifyData& p = present ? *present : empty;

        if (n.fileExtension == "000") {
            if (n.edition == 0 || nApplied.empty() || nIssue < nApplied)
                return -1002;
            if (!p.cellName.empty()) {
                if (n.edition < p.edition)
                    return -2003;
                // A re-issue may not fall behind the loaded base: with base edition 2, update 5, a
                // new "000" file of edition 2, update 3 is refused.
                if (n.edition == p.baseEdition && n.updateNumber < p.baseUpdate)
                    return -2001;
                if (p.cellName != n.cellName)
                    return -1004;
            }
        } else {
            if (p.cellName.empty())
                return -1000;
            if (n.edition < p.edition)
                return -2003;
            // Lower editions have already returned, so this catches an update for a newer edition.
            if (n.edition != p.edition)
                return -1103;
            if (n.updateNumber <= p.updateNumber)
                return -2001;
            // With update 4 loaded, 4 gives -2001, 6 gives -1001, and 5 passes on to the next
            // test, where the file extension must give 5 as well.
            if (n.updateNumber > p.updateNumber + 1)
                return -1001;
            if (s63names::LeadingNumber(n.fileExtension, -1) != p.updateNumber + 1)
                return -1000;
            if (!nApplied.empty())
                return -1002;
            // The first update is measured against the applied date of the base, later ones
            // against the issue date of the previous update. Equal dates pass.
            if (nIssue < (p.fileExtension == "000" ? pApplied : pIssue))
                return -1002;
            if (p.cellName != n.cellName)
                return -1004;
        }
        // Only a base file can get here with equal values, since a repeated update has already
        // returned -2001.
        if (p.cellName == n.cellName && p.fileExtension == n.fileExtension && p.edition == n.edition &&
            p.updateNumber == n.updateNumber && pIssue == nIssue && pApplied == nApplied)
            return -3000;
        return 0;
    } catch (...) {
        return -2;
    }
}

std::string S58CheckText(int code)
{
    switch (code) {
    case 2:
        return "This is a cell cancellation update";
    case 1:
        return "INFO: New edition is available";
    case 0:
        return "Success";
    case -1:
        return "Undefined verification error";
    case -2:
        return "An exception occured during S57 verification";
    case -3:
        return "Invalid argument";
    case -4:
        return "New cell information missing or incorrect";
    case -5:
        return "Present cell information missing or incorrect";
    case -1000:
        return "[S58-1000] File extension is out of sequence";
    case -1001:
        return "[S58-1001] Update number is out of sequence";
    case -1002:
        return "[S58-1002] Improper usage of file extension, EDTN, UPDN, UADT and/or ISDT";
    case -1003:
        return "[S58-1003] Edition number is out of sequence";
    case -1004:
        return "[S58-1004] File names of base set and re-issue are different";
    case -1103:
        // The code differs from -1003 so that an update of the wrong edition gets its own advice,
        // yet the operator sees the same rule number.
        return "[S58-1003] Update edition number is out of sequence. A newer edition of this ENC is "
               "available.";
    case -2000:
    case -2001:
    case -2003:
        return "A more recent cell has already been loaded";
    case -3000:
        return "The data set has been loaded previously";
    default:
        return "Uknown error";
    }
}
