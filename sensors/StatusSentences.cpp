// The INS navigation status (NSR) and the heartbeat (HBT) of connected systems.
#include "sensors/StatusSentences.h"

#include "common/FieldValidators.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SentenceFieldList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

// Field texts after the address field; empty fields kept.
struct StatusFields {
    std::vector<std::string> texts;
};

bool ReadFields(const char* sentence, std::size_t minLength, StatusFields& out)
{
    return ReadSentenceFields(sentence, minLength, out.texts);
}

// Lets "5", "5." and ".5" through and stops "1.2.3", "-5" and "1e3", so strtod sees plain decimals
// only. An empty text passes too; ParseHbt tests for that itself.
bool DigitsWithOnePoint(const std::string& field)
{
    int points = 0;
    for (char c : field) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1 && field != ".";
}

} // namespace

// All thirteen letters are checked before the first is stored, so a rejected sentence leaves the
// record as it was. IntegritySource is not set here.
bool ParseNsr(const char* sentence, NavigationStatusRecord& record)
{
    try {
        StatusFields f;
        if (!ReadFields(sentence, 32, f) || f.texts.size() < 13)
            return false;
        // Entry i holds the letters allowed in field i + 1; fields beyond the thirteenth are
        // ignored.
        static const char* const kAccepted[13] = {"PFDN", "AVN",  "PFDN", "AVN",  "PFDN", "AVN", "PFDN",
                                                  "AVN",  "PFDN", "AVN",  "WEMN", "PFDN", "AVN"};
        for (int i = 0; i < 13; ++i)
            if (!OneLetterOf(f.texts[static_cast<std::size_t>(i)], kAccepted[i]))
                return false;
        // Stored in the field order 3, 4, 7, 8, 1, 2, 9, 10, 5, 6, 11, 12, 13.
        static const int kOrder[13] = {3, 4, 7, 8, 1, 2, 9, 10, 5, 6, 11, 12, 13};
        // kOrder counts fields from 1, hence the - 1: letters[0] takes field 3 from texts[2], and
        // letters[4] takes field 1.
        for (int i = 0; i < 13; ++i)
            record.letters[i] = f.texts[static_cast<std::size_t>(kOrder[i] - 1)][0];
        record.integrityCountdown = 70;
        return true;
    } catch (...) {
        return false;
    }
}

// Any of the three fields may be empty, and an empty one leaves its output untouched, so the
// caller's earlier value stays. The sequence digit is checked but not handed back. Both outputs
// are written only after all checks.
bool ParseHbt(const char* sentence, char& status, int& interval)
{
    try {
        StatusFields f;
        if (!ReadFields(sentence, 9, f) || f.texts.size() < 3)
            return false;
        const std::string& period = f.texts[0];
        const std::string& state = f.texts[1];
        const std::string& sequence = f.texts[2];
        if (!period.empty() && (!DigitsWithOnePoint(period) || period.size() > 12))
            return false;
        if (!state.empty() && !OneLetterOf(state, "AV"))
            return false;
        if (!sequence.empty() && (sequence.size() != 1 || sequence[0] < '0' || sequence[0] > '9'))
            return false;
        if (!state.empty())
            status = state[0];
        // Rounding up keeps a fraction from shortening the interval: "30.2" gives 31 seconds, "30"
        // stays 30.
        if (!period.empty())
        {
            // Twelve digits overflow an int: a period that long never runs out anyway.
            const double seconds = std::ceil(std::strtod(period.c_str(), nullptr));
            // The limit is tested on the double because converting a value beyond the int range is
            // undefined: "999999999999" becomes 2147483647.
            interval = seconds >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(seconds);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Needs one call a second. An idle countdown (-1) counts as run out: after a single NSR and no
// heartbeat, the 70th call raises the caution.
void CountDownNavigationStatus()
{
    NavigationStatusRecord& n = DispatcherHandlers.NavigationStatus;
    bool ranOut = false;
    for (int* countdown : {&n.integrityCountdown, &n.heartbeatCountdown}) {
        // A countdown stops at 0, so it reports running out only once, and the caution is not
        // repeated every second.
        if (*countdown > 0 && --*countdown == 0)
            ranOut = true;
    }
    // With integrity at 3 and heartbeat at 1, the first call ends the heartbeat but returns here,
    // as integrity is still 2. Two calls later integrity reaches 0 and the caution follows.
    if (!ranOut || n.integrityCountdown >= 1 || n.heartbeatCountdown >= 1)
        return;
    std::fill(std::begin(n.letters), std::end(n.letters), 'N');
    RaiseSensorAlert(2038, 1038);
}
