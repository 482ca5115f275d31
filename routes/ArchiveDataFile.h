// The data file inside a user data backup archive: object blocks of raw id and point record images, notes,
// the index lines of routes and, for routes of the new format, a checksum.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Name of the data file inside the archive, and of the work files in the Temp folder.
constexpr const char* kArchiveDataName = "corviv.dat";
constexpr const char* kArchiveZipName = "corviv.zip";

// Routes stamped after this time are written with waypoint notes and a checksum; the writer raises every
// route to kNewFormatRouteTime + 1 at least.
constexpr std::uint32_t kNewFormatRouteTime = 1328800000;

struct ArchiveBlock {
    UserObjectRecord object{};
    std::vector<ObjectPointRecord> points;    // kinds 1 to 4; object.count of them
    std::vector<std::string> pointNotes;      // new-format routes: one per point, empty when none
    std::string objectNote;                   // every block but a new-format route's
    std::vector<UserObjectRecord> indexLines; // routes
    bool newFormat = false;                   // a route with waypoint notes and a checksum
    bool indexPart = true;                    // a route block holds the index-line part
    bool checksumMatches = true;              // new-format routes: the stored checksum is the route's
};

// Faults of a data file, numbered as the pending import status reports them.
enum class ArchiveFault {
    None = 0,
    InvalidData = 2,      // an id record of kind 0 or above 10, or a file that ends inside a block
    PointNoteTooLong = 3, // a waypoint note above kNoteMaxBytes
    IndexLineKind = 4,    // an index-line record whose kind is not 10
    ObjectNoteTooLong = 5,
    Checksum = 6, // a new-format route whose checksum does not match (a received transfer stops there)
};

// Whether a route block is in the new format: by its time, or with "Old format" ticked by its type.
bool IsNewFormatRoute(const UserObjectRecord& object, bool oldFormatRule);

// The checksum of a new-format route: the id record and every point record, seeded with kFileCrcSeed.
std::uint32_t ArchiveRouteChecksum(const UserObjectRecord& object,
                                   const std::vector<ObjectPointRecord>& points);

// Appends the block's bytes. The block's object.count must equal its points' number; a route's newFormat
// decides notes and checksum.
void AppendArchiveBlock(std::string& out, const ArchiveBlock& block);

struct ArchiveContent {
    ArchiveFault fault = ArchiveFault::None;
    std::size_t faultBlock = 0; // number of the block the fault was found in, from 0
    std::vector<ArchiveBlock> blocks;
};

// Reads the blocks of a data file up to the first fault, which leaves the blocks read before it; a route
// whose checksum does not match is read on (checksumMatches). With the old-format rule a route's format
// follows its type, and no route has an index-line part.
ArchiveContent ReadArchiveData(const std::string& bytes, bool oldFormatRule);
