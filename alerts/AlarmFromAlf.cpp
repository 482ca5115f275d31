// A remote alert read from the ALF sentences of another alert system.
#include "alerts/Alarm.h"

#include "common/Trimmed.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr char kDegree = '\xB0';

// The sentence carries blanks as "_" and the degree sign as "^B0".
std::string ReceivedText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "^B0") == 0) {
            out += kDegree;
            i += 2;
        } else {
            out += text[i] == '_' ? ' ' : text[i];
        }
    }
    return out;
}

int PriorityOf(char letter)
{
    switch (letter) {
    case 'E':
        return 4;
    case 'W':
        return 2;
    case 'C':
        return 1;
    default: // 'A' and '_'
        return 3;
    }
}

bool OneOf(char c, const char* letters)
{
    return c != '\0' && std::string_view(letters).find(c) != std::string_view::npos;
}

} // namespace

bool TAlarm::LoadFromAlf(int total, int number, int sequence, const std::string& /*time*/, char category,
                         char priority, char state, const std::string& manufacturer, int alertId,
                         int instance, int revision, int escalation, const std::string& text, double now)
{
    try {
        if (total < 1 || total > 2 || number < 1 || number > total || sequence < 0 || sequence > 9)
            return false;
        if (alertId < 1 || alertId > 9999999 || (!manufacturer.empty() && alertId < 10000))
            return false;
        if (instance < 0 || instance > 999999 || revision < 1 || revision > 99 || escalation < 0 ||
            escalation > 9)
            return false;
        const std::string received = ReceivedText(text);

        if (number == 2) {
            if (!SecondSentencePending || sequence != Sequence || manufacturer != Manufacturer ||
                alertId != BamId || instance != Instance || revision != RemoteRevision ||
                escalation != RemoteEscalation)
                return false;
            Text = received;
            SecondSentencePending = false;
            WrapTitle();
            return true;
        }

        if (!OneOf(category, "ABC") || !OneOf(priority, "ACEW_") || !OneOf(state, "ANOSUV") ||
            received.size() > 16)
            return false;

        Sequence = sequence;
        Key = instance + 18000;
        Number = alertId;
        RaiseTime = ChangeTime = now;
        const bool backupAlert =
            manufacturer == "ANZ" && (alertId == 18067 || alertId == 18072 || alertId == 18073);
        Id = backupAlert ? 2 : 1;
        Remote = true;
        FontSize = 15;
        Title = Text = received;
        TargetKey = {};
        ExtraText.clear();
        ClearOnAck = false;
        Priority = PriorityOf(priority);
        Category = category;
        Manufacturer = manufacturer;
        BamId = alertId;
        Instance = instance;
        Revision = RemoteRevision = revision;
        Escalation = RemoteEscalation = escalation;
        EscalateWarning = BackupEscalation = backupAlert;
        SecondSentencePending = total == 2;
        Active = Acknowledged = Silenced = false;
        switch (state) {
        case 'V':
            Active = true;
            Acknowledged = Priority == 1;
            break;
        case 'S':
            Active = Silenced = true;
            SilenceTime = RaiseTime;
            break;
        case 'A':
        case 'O':
            Active = Acknowledged = true;
            break;
        case 'N':
            Acknowledged = true;
            break;
        default: // 'U': rectified, unacknowledged
            break;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void TAlarm::WrapTitle()
{
    const std::string t = TrimmedBlanks(Text.substr(0, 40));
    if (t.size() <= 20) {
        Title = t;
        return;
    }
    const int half = static_cast<int>(t.size() / 2);
    int k = half; // 1-based: the split falls after character k
    for (int step = 0; step <= 5; ++step) {
        bool found = false;
        for (int candidate : {half + step, half - step}) {
            if (candidate >= 1 && candidate <= static_cast<int>(t.size()) &&
                t[static_cast<std::size_t>(candidate - 1)] == ' ') {
                k = candidate;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    Title = TrimmedBlanks(t.substr(0, static_cast<std::size_t>(k))) + "\n" +
            TrimmedBlanks(t.substr(static_cast<std::size_t>(k)));
}
