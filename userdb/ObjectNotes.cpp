// Notes of user objects: one variable record per object id and part, at most 4800 bytes of text.
#include "userdb/TDbObj.h"

#include "userdb/UserDatabase.h"
#include "userdb/UserIsamKeys.h"

#include <algorithm>
#include <cstring>
#include <vector>

void TDbObj::SaveObjectNotes(std::int32_t id, int part, const std::string& text)
{
    const UserIsamKey key = MakeIdNumberKey(kNoteByObject, id, part);
    ObjectNoteHeader header{};
    // DeleteVRecord and ReWriteVRecord take no key: they work on the record this lookup has just
    // found. No other access to the note file may come between them.
    const bool present = UserIsam.GetRecord(kNoteByObject, key.bytes, &header) == kIsamOk;
    // An empty text removes the note, so HasObjectNotes then reports none.
    if (text.empty()) {
        if (present)
            UserIsam.DeleteVRecord(kNoteFile);
        return;
    }
    // The text with its NUL, cut to 4800 bytes.
    const std::size_t textBytes = std::min<std::size_t>(text.size() + 1, kNoteMaxBytes);
    // The zero fill supplies the closing NUL: a text of 10 bytes takes 11 after the header, 10 of
    // them copied.
    std::vector<std::uint8_t> record(sizeof(ObjectNoteHeader) + textBytes, 0);
    header = ObjectNoteHeader{0, id, static_cast<std::int16_t>(part)};
    std::memcpy(record.data(), &header, sizeof header);
    // A text cut at the limit has no room for a NUL, which is why ReadObjectNotes measures with
    // strnlen.
    std::memcpy(record.data() + sizeof header, text.data(), std::min(text.size(), textBytes));
    const int length = static_cast<int>(record.size());
    if (present)
        UserIsam.ReWriteVRecord(kNoteFile, record.data(), length);
    else
        UserIsam.AddVRecord(kNoteFile, record.data(), length);
}

bool TDbObj::HasObjectNotes(std::int32_t id, int part)
{
    const UserIsamKey key = MakeIdNumberKey(kNoteByObject, id, part);
    ObjectNoteHeader header{};
    return UserIsam.GetRecord(kNoteByObject, key.bytes, &header) == kIsamOk;
}

std::string TDbObj::ReadObjectNotes(std::int32_t id, int part)
{
    const UserIsamKey key = MakeIdNumberKey(kNoteByObject, id, part);
    ObjectNoteHeader header{};
    if (UserIsam.GetRecord(kNoteByObject, key.bytes, &header) != kIsamOk)
        return {};
    const int length = std::min(UserIsam.GetVRecordLength(kNoteFile), kNoteMaxBytes);
    // A record no longer than its header has no text. The check also keeps the subtraction below
    // from wrapping round.
    if (length <= static_cast<int>(sizeof header))
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length), 0);
    if (UserIsam.ReadVData(kNoteFile, buffer.data(), length) != kIsamOk)
        return {};
    const char* text = buffer.data() + sizeof header;
    const std::size_t max = static_cast<std::size_t>(length) - sizeof header;
    return std::string(text, strnlen(text, max));
}
