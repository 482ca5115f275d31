/*
 * Keeps variable-length records in one indexed file, each an 8-byte header holding the key,
 * followed by the caller's bytes. The public functions that read or write open the file on demand
 * through Open, build the search key with Key and let UserIsam position on a record. CurrentData,
 * the rewrite and the delete then act on that current record, so a successful lookup has to come
 * first. Station data and messages share the index, and the size of a key alone tells them apart.
 */
#include "userdb/AisInfoStore.h"

#include "userdb/UserDatabase.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kInfoFile = 16;
constexpr int kInfoByKey = 17;

#pragma pack(push, 1)
// Packed so that the key lies at offset 2 and the subkey at 6, where the index segments expect
// them; natural alignment would move the key to 4.
struct InfoHeader {
    std::uint16_t reserved;
    std::int32_t key;
    std::int16_t subkey;
};
#pragma pack(pop)
static_assert(sizeof(InfoHeader) == 8);

IsamFileDef InfoFileDef()
{
    const std::filesystem::path folder = std::filesystem::path(AisFileDef().name).parent_path();
    return {(folder / "aismsg").string(),
            kInfoFile,
            static_cast<int>(sizeof(InfoHeader)),
            0x42 | kIsamVariableLength,
            {IsamIndexDef{6, false, {{2, 4, kSegSignedInt}, {6, 2, kSegSignedInt}}}}};
}

bool Open()
{
    if (UserIsam.IsOpen(kInfoFile))
        return true;
    if (AisFileDef().name.empty())
        return false;
    const IsamFileDef def = InfoFileDef();
    if (UserIsam.OpenIFile(def) == kIsamOk)
        return true;
    if (UserIsam.CreateIFile(def) != kIsamOk)
        return false;
    return UserIsam.IsOpen(kInfoFile) || UserIsam.OpenIFile(def) == kIsamOk;
}

std::uint8_t* Key(std::uint8_t (&key)[6], std::uint32_t value)
{
    const auto k = static_cast<std::int32_t>(value);
    const std::int16_t subkey = 0;
    std::memcpy(key, &k, 4);
    std::memcpy(key + 4, &subkey, 2);
    UserIsam.TransformKey(kInfoByKey, key);
    return key;
}

// The data of the current record, at most maxBytes.
std::string CurrentData(int maxBytes)
{
    // The limit counts data only, so the header is added to it: maxBytes 100 reads at most 108
    // bytes. A record with nothing after its header gives an empty string, as does a failed read.
    const int length =
        std::min(UserIsam.GetVRecordLength(kInfoFile), maxBytes + static_cast<int>(sizeof(InfoHeader)));
    if (length <= static_cast<int>(sizeof(InfoHeader)))
        return {};
    std::string buffer(static_cast<std::size_t>(length), '\0');
    if (UserIsam.ReadVData(kInfoFile, buffer.data(), length) != kIsamOk)
        return {};
    return buffer.substr(sizeof(InfoHeader));
}

} // namespace

bool ReadAisInfo(std::uint32_t key, std::string& data, int maxBytes)
{
    std::uint8_t k[6];
    InfoHeader header{};
    if (!Open() || UserIsam.GetRecord(kInfoByKey, Key(k, key), &header) != kIsamOk)
        return false;
    data = CurrentData(maxBytes);
    return true;
}

bool WriteAisInfo(std::uint32_t key, const std::string& data)
{
    if (!Open())
        return false;
    std::uint8_t k[6];
    InfoHeader header{};
    const bool present = UserIsam.GetRecord(kInfoByKey, Key(k, key), &header) == kIsamOk;
    header = InfoHeader{0, static_cast<std::int32_t>(key), 0};
    std::string record(sizeof header, '\0');
    std::memcpy(record.data(), &header, sizeof header);
    record += data;
    const int length = static_cast<int>(record.size());
    const std::int16_t status = present ? UserIsam.ReWriteVRecord(kInfoFile, record.data(), length)
                                        : UserIsam.AddVRecord(kInfoFile, record.data(), length);
    return status == kIsamOk;
}

std::uint32_t AddAisInfoMessage(std::uint32_t time, const std::string& data)
{
    if (!Open() || time <= kAisInfoFirstMessageKey)
        return 0;
    std::uint8_t k[6];
    InfoHeader header{};
    // Tries up to 60 keys. With 1700000000 and 1700000001 taken, a message for 1700000000 is
    // stored under 1700000002; with all 60 taken the result is 0.
    for (std::uint32_t key = time; key < time + 60; ++key) {
        if (UserIsam.GetRecord(kInfoByKey, Key(k, key), &header) == kIsamOk)
            continue;
        return WriteAisInfo(key, data) ? key : 0;
    }
    return 0;
}

std::vector<AisInfoMessage> AisInfoMessages(std::uint32_t before, std::uint32_t keepSince, int maxBytes)
{
    std::vector<AisInfoMessage> found;
    std::vector<std::uint32_t> expired;
    if (!Open())
        return found;
    std::uint8_t k[6];
    InfoHeader header{};
    for (std::int16_t status = UserIsam.GetLTRecord(kInfoByKey, Key(k, before), &header); status == kIsamOk;
         status = UserIsam.PreviousRecord(kInfoByKey, &header)) {
        const auto key = static_cast<std::uint32_t>(header.key);
        // Keys come in descending order, so the first station key ends the messages.
        if (key <= kAisInfoFirstMessageKey)
            break;
        if (key < keepSince)
            expired.push_back(key);
        else
            found.push_back({key, CurrentData(maxBytes)});
    }
    // Deletion waits until the walk is over, because PreviousRecord steps on from the current
    // record. DeleteVRecord takes no key, so each record is looked up again first.
    for (const std::uint32_t key : expired)
        if (UserIsam.GetRecord(kInfoByKey, Key(k, key), &header) == kIsamOk)
            UserIsam.DeleteVRecord(kInfoFile);
    return found;
}

void CloseAisInfoStore()
{
    if (UserIsam.IsOpen(kInfoFile))
        UserIsam.CloseIFile(InfoFileDef());
}
