/*
 * Splits a checked sentence into its comma-separated fields and tests a field against a set of
 * letters.
 */
#include "sensors/SentenceFieldList.h"

#include "common/FieldValidators.h"

#include <cstring>

bool ReadSentenceFields(const char* sentence, std::size_t minLength, std::vector<std::string>& out)
{
    out.clear();
    if (sentence == nullptr)
        return false;
    const std::size_t length = std::strlen(sentence);
    if (length < minLength || length > 77)
        return false;
    if (FieldHasReservedChars(sentence, 1, static_cast<int>(length)))
        return false;
    const std::string text(sentence, length);
    std::size_t at = text.find(',');
    while (at != std::string::npos) {
        const std::size_t next = text.find(',', at + 1);
        // Text before the first comma is dropped: "$GPXXX,1,,A" yields "1", "" and "A".
        out.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return true;
}

bool OneLetterOf(const std::string& field, const char* letters)
{
    // strchr also matches the terminator of letters, so a null character is ruled out first.
    return field.size() == 1 && field[0] != '\0' && std::strchr(letters, field[0]) != nullptr;
}
