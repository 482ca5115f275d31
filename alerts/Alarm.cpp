// One active alert: its state changes and its ALR and ALF sentences.
#include "alerts/Alarm.h"

#include "common/DayCountDate.h"
#include "common/NmeaChecksum.h"
#include "common/Trimmed.h"

#include <algorithm>
#include <cstdio>

namespace {

// Fixed ALR texts of twelve alert types when the alert number follows the type.
const char* FixedAlrText(int id)
{
    // Null for an identifier outside the table tells FormatAlr to keep the alert's own text.
    switch (id) {
    case 258:
        return "Lost danger Ais";
    case 259:
        return "Danger CPA";
    case 260:
        return "Critical Point";
    case 281:
        return "Lost near Ais";
    case 282:
        return "AIS watch alarm";
    case 511:
        return "Generic alarm";
    case 542:
        return "Warning CPA";
    case 550:
        return "AIS watch warning";
    case 767:
        return "Generic warning";
    case 1033:
        return "Chart area caution";
    case 1279:
        return "Generic caution";
    case 524:
        return "Chart area warning";
    default:
        return nullptr;
    }
}

// The first n characters of a text, fewer when the cut would split a "^hh" escape.
std::string Head(const std::string& text, std::size_t n)
{
    if (text.size() <= n)
        return text;
    // An escape is three characters long, so it is cut only when its "^" is one of the last two
    // kept. With n = 16 a "^" at index 14 or 15 ends the text before it, while one at index 13
    // fits whole. The test back <= n keeps the unsigned index from wrapping for very small n.
    for (std::size_t back = 1; back <= 2 && back <= n; ++back)
        if (text[n - back] == '^')
            return text.substr(0, n - back);
    return text.substr(0, n);
}

} // namespace

std::string InstanceField(int instance)
{
    return instance == 0 ? std::string() : std::to_string(instance);
}

std::string OneLineText(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void AppendAlertChecksum(std::string& sentence)
{
    if (!sentence.empty())
        AppendNmeaChecksum(sentence);
}

std::string FormatAlertTime(double time, bool milliseconds)
{
    DateTimeParts t;
    DecodeDayCountDate(time, t);
    // Room for the longer form, ten characters and the NUL: 09:05:07 and 40 ms gives "090507.040".
    char text[16];
    if (milliseconds)
        std::snprintf(text, sizeof text, "%02d%02d%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
    else
        std::snprintf(text, sizeof text, "%02d%02d%02d", t.hour, t.minute, t.second);
    return text;
}

void TAlarm::BumpRevision(double now)
{
    ChangeTime = now;
    // Comparing with >= also brings a value above 99 back into the range.
    Revision = Revision >= 99 ? 1 : Revision + 1;
}

void TAlarm::BumpEscalation()
{
    // Counting goes from 9 to 1, so 0 keeps its meaning of an alert that has not escalated yet.
    Escalation = Escalation >= 9 ? 1 : Escalation + 1;
}

bool TAlarm::AcknowledgeLocal(bool remoteSystem)
{
    // A refused call changes nothing. A remote alert can still be acknowledged here while
    // `remoteSystem` is false.
    if (Acknowledged || (Remote && remoteSystem))
        return false;
    // ChangeTime and Revision are not touched here; a caller that wants the change to show as a
    // new revision has to call BumpRevision. An active alert in state V goes to A, or to N when
    // ClearOnAck also ends it.
    Acknowledged = true;
    Silenced = false;
    if (ClearOnAck)
        Active = false;
    return true;
}

bool TAlarm::SilenceLocal(bool remoteSystem, double now, double silencePeriod)
{
    if (Silenced || (Remote && remoteSystem))
        return false;
    Silenced = true;
    SilenceTime = now;
    // Only the first silencing sets the expiry; the old count is compared before it is increased.
    // Later ones renew SilenceTime but leave the expiry where it was, so repeated silencing does
    // not push it back.
    if (SilenceCount++ == 0)
        SilenceExpiry = now + silencePeriod;
    return true;
}

char TAlarm::AlfState() const
{
    // Acknowledged outranks silenced in both halves. S is used for active and rectified alerts
    // alike, so the letter alone does not tell the two apart.
    if (Active)
        return Acknowledged ? 'A' : Silenced ? 'S' : 'V';
    return Acknowledged ? 'N' : Silenced ? 'S' : 'U';
}

char TAlarm::AlfPriority() const
{
    if (Priority >= 4)
        return 'E';
    if (Priority == 3)
        return 'A';
    if (Priority == 2)
        return 'W';
    // Also the answer for priority 0 and below, not only for a caution.
    return 'C';
}

std::string TAlarm::SentenceText() const
{
    std::string out;
    for (char c : Text) {
        // Where char is signed, a byte such as 0xB0 would be negative: it would not equal 0xB0
        // below, and "%02X" would print more than two digits.
        const unsigned char u = static_cast<unsigned char>(c);
        // Characters that would end the sentence or shift its fields are written as "^hh", so that no
        // text (a remote system's included) can break or forge a sentence.
        const bool reserved = u == '\r' || u == '\n' || u == '$' || u == '!' || u == '*' || u == ',' ||
                              u == '\\' || u == '~' || u == 0x7F;
        if (reserved || (Remote && u == 0xB0)) {
            // "^", two hexadecimal digits and the NUL. A comma becomes "^2C", so "A,B" is sent as
            // "A^2CB" and its field count stays right.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "^%02X", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string TAlarm::FormatAlr(bool numberToType) const
{
    std::string text = SentenceText();
    // The fixed texts replace the escaped text as they are; they hold no reserved characters.
    if (numberToType)
        if (const char* fixed = FixedAlrText(Id))
            text = fixed;
    // The first letter says whether the condition still holds, the second whether it is
    // acknowledged: ended but not acknowledged gives "V,V".
    const char* state = Active ? (Acknowledged ? "A,A" : "A,V") : (Acknowledged ? "V,A" : "V,V");
    std::string sentence = "$EIALR," + FormatAlertTime(RaiseTime, false) + ",";
    char number[16];
    std::snprintf(number, sizeof number, "%03d", Number);
    sentence += number;
    sentence += ',';
    sentence += state;
    sentence += ',';
    sentence += text;
    AppendAlertChecksum(sentence);
    return sentence;
}

std::string TAlarm::AlfCommonFields(int sequence) const
{
    // Starting with a std::string matters: the single-character fields are then appended as
    // characters and not added as numbers. There is no comma at either end, so callers put in
    // their own.
    return std::to_string(sequence) + "," + FormatAlertTime(ChangeTime, true) + "," + Category + "," +
           AlfPriority() + "," + AlfState() + "," + Manufacturer + "," + std::to_string(BamId) + "," +
           InstanceField(Instance) + "," + std::to_string(Revision) + "," + std::to_string(Escalation);
}

std::string TAlarm::FormatAlfFirst(int sequence)
{
    const std::string text = TrimmedBlanks(SentenceText());
    std::string sentence;
    // The length is measured after escaping and trimming, so an escaped character counts as three.
    // Sixteen characters still go out as "1,1"; seventeen give "2,1" and set the flag that lets
    // FormatAlfSecond answer.
    if (text.size() <= 16) {
        SecondSentencePending = false;
        sentence = "$EIALF,1,1," + AlfCommonFields(sequence) + "," + text;
    } else {
        SecondSentencePending = true;
        sentence = "$EIALF,2,1," + AlfCommonFields(sequence) + "," + Head(text, 16);
    }
    AppendAlertChecksum(sentence);
    return sentence;
}

std::string TAlarm::FormatAlfSecond(int sequence)
{
    if (!SecondSentencePending)
        return {};
    // Cleared at once, so a second call returns an empty text until FormatAlfFirst sets the flag
    // again.
    SecondSentencePending = false;
    // The time, category, priority and state fields are left empty here. The identity, revision
    // and escalation are repeated so that a receiver can match this sentence to the first.
    const std::string fields = std::to_string(sequence) + ",,,,," + Manufacturer + "," +
                               std::to_string(BamId) + "," + InstanceField(Instance) + "," +
                               std::to_string(Revision) + "," + std::to_string(Escalation);
    // Fields and text share 66 characters: with fields of 15 characters, 51 are left for the text.
    // The comparison avoids an unsigned wrap when the fields alone reach 66; the text is then
    // empty.
    const std::size_t room = fields.size() < 66 ? 66 - fields.size() : 0;
    // Takes the text from its beginning again, not from where the first sentence stopped.
    const std::string text = Head(TrimmedBlanks(SentenceText()), room);
    std::string sentence = "$EIALF,2,2," + fields + "," + text;
    AppendAlertChecksum(sentence);
    return sentence;
}

void TAlarm::AppendAlfSentences(SentenceList& queue, int sequence)
{
    // The order is fixed: FormatAlfFirst decides whether there is a second sentence, and
    // FormatAlfSecond only reads that decision. For a short text the second is empty and the queue
    // grows by one.
    std::string first = FormatAlfFirst(sequence);
    std::string second = FormatAlfSecond(sequence);
    if (!first.empty())
        queue.push_back(std::move(first));
    if (!second.empty())
        queue.push_back(std::move(second));
}

std::string TAlarm::FormatAlertIdentifier() const
{
    // A bare fragment without sentence head or checksum, to be placed inside a sentence. With no
    // manufacturer, identifier 245, no instance and revision 1 it reads ",245,,1".
    return Manufacturer + "," + std::to_string(BamId) + "," + InstanceField(Instance) + "," +
           std::to_string(Revision);
}
