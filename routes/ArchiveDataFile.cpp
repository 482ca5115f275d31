// The data file of the user data backup archive: little-endian record images, as the store holds them.
#include "routes/ArchiveDataFile.h"

#include "common/Crc32.h"
#include "userdb/RouteReplication.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the value's bytes as they lie in memory, so T must be trivially copyable and the file is
// little-endian only because the host is.
template <typename T> void Put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutNote(std::string& out, const std::string& note)
{
    // Longer notes are cut at the limit, so what is written here never meets the reader's too-long
    // fault.
    const std::size_t length = std::min<std::size_t>(note.size(), kNoteMaxBytes);
    Put(out, static_cast<std::uint16_t>(length));
    out.append(note, 0, length);
}

std::uint32_t AddToChecksum(const void* bytes, std::size_t size, std::uint32_t crc)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        crc = Crc32Update(p[i], crc);
    return crc;
}

// Reads fixed-size values from the bytes; a read past the end fails and leaves the value untouched.
class Reader {
public:
    // Keeps only a reference, so the string must outlive the reader and stay unchanged.
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ == bytes_.size(); }
    template <typename T> bool Get(T* value)
    {
        // pos_ never passes the size, so the subtraction cannot wrap around.
        if (bytes_.size() - pos_ < sizeof(T))
            return false;
        std::memcpy(value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    // A note: its length, then its bytes up to the first NUL. Fails at the end of the bytes; a length above
    // the limit is reported through tooLong.
    bool GetNote(std::string* note, bool* tooLong)
    {
        std::uint16_t length = 0;
        if (!Get(&length))
            return false;
        *tooLong = length > kNoteMaxBytes;
        // The bytes of an overlong note are not skipped, so the caller must stop reading after
        // this true.
        if (*tooLong)
            return true;
        if (bytes_.size() - pos_ < length)
            return false;
        const char* text = bytes_.data() + pos_;
        // The position moves by the stored length, not by the text kept: 5 bytes of which the
        // third is NUL give a note of 2 characters, and reading goes on after all 5.
        note->assign(text, strnlen(text, length));
        pos_ += length;
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

bool HasPoints(int kind)
{
    return kind >= kObjTrack && kind <= kObjTargetTrack;
}

// One block after its id record; the fault of the block, or None.
ArchiveFault ReadBlockBody(Reader& in, ArchiveBlock& block, bool oldFormatRule)
{
    const UserObjectRecord& object = block.object;
    const bool route = object.kind == kObjRoute;
    block.newFormat = route && IsNewFormatRoute(object, oldFormatRule);
    if (HasPoints(object.kind)) {
        block.points.resize(object.count);
        if (block.newFormat)
            block.pointNotes.resize(object.count);
        for (std::size_t i = 0; i < block.points.size(); ++i) {
            if (!in.Get(&block.points[i]))
                return ArchiveFault::InvalidData;
            bool tooLong = false;
            if (block.newFormat && !in.GetNote(&block.pointNotes[i], &tooLong))
                return ArchiveFault::InvalidData;
            if (tooLong)
                return ArchiveFault::PointNoteTooLong;
        }
    }
    // A new-format route has a note per point instead; every other block, old-format routes
    // included, has one note for the object.
    if (!block.newFormat) {
        bool tooLong = false;
        if (!in.GetNote(&block.objectNote, &tooLong))
            return ArchiveFault::InvalidData;
        if (tooLong)
            return ArchiveFault::ObjectNoteTooLong;
    }
    std::uint16_t first = 0, second = 0;
    block.indexPart = route && !oldFormatRule;
    if (block.indexPart) {
        if (!in.Get(&first) || !in.Get(&second))
            return ArchiveFault::InvalidData;
        // The writer stores the number of index lines twice. Only equal counts announce that lines
        // follow.
        if (first == second) {
            block.indexLines.resize(first);
            for (UserObjectRecord& line : block.indexLines) {
                if (!in.Get(&line))
                    return ArchiveFault::InvalidData;
                if (line.kind != kObjWaypointMark)
                    return ArchiveFault::IndexLineKind;
            }
        }
    }
    if (!block.newFormat)
        return ArchiveFault::None;
    // Two counts that differ stand in for the checksum, which then cannot match.
    std::uint32_t stored = static_cast<std::uint32_t>(first) * 65536u + second;
    // Counts of 1 and 2 give 65538, and no further bytes are read as checksum. With equal counts
    // the real checksum follows the index lines, and with the old-format rule it follows the last
    // point's note.
    if ((first == second || oldFormatRule) && !in.Get(&stored))
        return ArchiveFault::InvalidData;
    block.checksumMatches = stored == ArchiveRouteChecksum(object, block.points);
    return ArchiveFault::None;
}

} // namespace

bool IsNewFormatRoute(const UserObjectRecord& object, bool oldFormatRule)
{
    if (oldFormatRule)
        return object.type == kReplicatedRouteType || object.type == kReceivedRouteType;
    return object.time > kNewFormatRouteTime;
}

// Covers the records as raw bytes, points in order, but neither the notes nor the index lines.
// Changing any field of the id record afterwards makes the stored value stale.
std::uint32_t ArchiveRouteChecksum(const UserObjectRecord& object,
                                   const std::vector<ObjectPointRecord>& points)
{
    std::uint32_t crc = AddToChecksum(&object, sizeof object, kFileCrcSeed);
    for (const ObjectPointRecord& point : points)
        crc = AddToChecksum(&point, sizeof point, crc);
    return crc;
}

// Writes the parts in the order ReadBlockBody expects. The format is not marked in the bytes: the
// reader derives it again from the route's time or type, so newFormat has to agree with
// IsNewFormatRoute, and a route without the index part reads back only with the old-format rule.
void AppendArchiveBlock(std::string& out, const ArchiveBlock& block)
{
    const bool route = block.object.kind == kObjRoute;
    const bool newFormat = route && block.newFormat;
    Put(out, block.object);
    if (HasPoints(block.object.kind)) {
        for (std::size_t i = 0; i < block.points.size(); ++i) {
            Put(out, block.points[i]);
            // A missing note is written as an empty one, since the reader expects one after every
            // point.
            if (newFormat)
                PutNote(out, i < block.pointNotes.size() ? block.pointNotes[i] : std::string());
        }
    }
    if (!newFormat)
        PutNote(out, block.objectNote);
    if (route && block.indexPart) {
        const auto n = static_cast<std::uint16_t>(block.indexLines.size());
        Put(out, n);
        Put(out, n);
        for (const UserObjectRecord& line : block.indexLines)
            Put(out, line);
    }
    if (newFormat)
        Put(out, ArchiveRouteChecksum(block.object, block.points));
}

ArchiveContent ReadArchiveData(const std::string& bytes, bool oldFormatRule)
{
    ArchiveContent content;
    Reader in(bytes);
    while (!in.AtEnd()) {
        ArchiveBlock block;
        if (!in.Get(&block.object) || block.object.kind == 0 || block.object.kind > kObjWaypointMark)
            content.fault = ArchiveFault::InvalidData;
        else
            content.fault = ReadBlockBody(in, block, oldFormatRule);
        if (content.fault != ArchiveFault::None) {
            // The faulty block is not added, so the count of complete blocks is its index: after
            // two good blocks it is 2.
            content.faultBlock = content.blocks.size();
            return content;
        }
        content.blocks.push_back(std::move(block));
    }
    return content;
}
