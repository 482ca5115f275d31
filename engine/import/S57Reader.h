// Reads an S-57 cell, directly or through GDAL's S-57 driver: dataset identification and parameters, and
// every feature with its identity, attributes (engine value types) and geometry built from the cell's own
// primitives (nodes and edges with their identifiers, orientation, usage and masking), ready for the
// metrics blob. Update files lying beside the base cell are applied by the driver.
#pragma once

#include "engine/store/MetricsBlob.h"
#include "platform/com/Guid.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

// Dataset identification (DSID) and parameters (DSPM) as the cell states them after its updates.
struct S57DatasetInfo {
    std::string datasetName; // DSNM, the base file name
    std::int32_t exchangePurpose = 0;
    std::int32_t intendedUsage = 0;
    std::string edition;
    std::string update;
    std::string applicationDate; // UADT, CCYYMMDD
    std::string issueDate;       // ISDT, CCYYMMDD
    double s57Edition = 0.0;
    std::int32_t agency = 0;
    std::string comment;
    std::int32_t compilationScale = 0;
    std::int32_t coordinateFactor = 0; // COMF
    std::int32_t soundingFactor = 0;   // SOMF
    std::int32_t horizontalDatum = 0;
    std::int32_t verticalDatum = 0;
    std::int32_t soundingDatum = 0;
    std::int32_t depthUnits = 0;
    std::int32_t heightUnits = 0;
    std::int32_t positionUnits = 0;
};

// The whole-number subfields of the DSID and DSPM fields and the members they fill, for every reader.
struct S57InfoNumber {
    const char* subfield;
    std::int32_t S57DatasetInfo::*member;
};
inline constexpr S57InfoNumber kS57DsidNumbers[] = {
    {"EXPP", &S57DatasetInfo::exchangePurpose},
    {"INTU", &S57DatasetInfo::intendedUsage},
    {"AGEN", &S57DatasetInfo::agency},
};
inline constexpr S57InfoNumber kS57DspmNumbers[] = {
    {"CSCL", &S57DatasetInfo::compilationScale}, {"COMF", &S57DatasetInfo::coordinateFactor},
    {"SOMF", &S57DatasetInfo::soundingFactor},   {"HDAT", &S57DatasetInfo::horizontalDatum},
    {"VDAT", &S57DatasetInfo::verticalDatum},    {"SDAT", &S57DatasetInfo::soundingDatum},
    {"DUNI", &S57DatasetInfo::depthUnits},       {"HUNI", &S57DatasetInfo::heightUnits},
    {"PUNI", &S57DatasetInfo::positionUnits},
};

struct S57Relation {
    GUID target;
    std::int32_t indicator = 0; // FFPT relationship indicator: 1 master, 2 slave, 3 peer
};

// Edge word bits the reader sets (0x01 and 0x02 have the meaning every reader of the blob knows).
enum : std::int32_t {
    kEdgeWordReversed = 0x01,  // traversed from the last point to the first
    kEdgeWordInnerRing = 0x02, // part of an interior boundary
    kEdgeWordDataLimit = 0x04, // exterior boundary truncated by the limit of the data
    kEdgeWordShown = 0x08,     // the boundary is drawn (not masked)
};
// Ring word bit of interior rings.
constexpr std::int32_t kRingWordInner = 0x02;

struct S57Feature {
    GUID guid;
    std::uint16_t agency = 0;
    std::uint32_t featureNumber = 0;
    std::uint16_t subdivision = 0;
    std::int32_t objl = 0;
    std::int32_t prim = 0; // 1 point, 2 line, 3 area, 255 none
    std::int32_t grup = 0;
    std::int32_t recordVersion = 0;
    std::uint32_t recordId = 0;
    BlobAttributes attributes; // in catalogue order, codes of the S-57 attributes
    MetricsGeometry geometry;
    bool hasBounds = false;
    GeoRect bounds;
    std::vector<S57Relation> relations;
};

struct S57Message {
    int level = 0; // GDAL's CPLErr: 1 debug, 2 warning, 3 failure, 4 fatal
    int code = 0;
    std::string text;
};

struct S57Cell {
    std::string name; // the cell name (file name without extension)
    S57DatasetInfo info;
    std::vector<S57Feature> features;
    std::vector<S57Message> messages;   // what GDAL reported while reading, warnings included
    std::int32_t missingPrimitives = 0; // references to nodes or edges the cell does not hold
};

// Which reader takes a cell: the direct reader of the cell's records (GDAL's driver only where it
// declines), or GDAL's driver alone, the reference the direct reader is checked against.
enum class S57ReadPath { Direct, Gdal };

class S57Reader {
public:
    // The path Read takes in this process (Direct unless set otherwise).
    static void SetReadPath(S57ReadPath path);
    static S57ReadPath ReadPath();

    // Reads the cell at `path` (its .000 file; updates beside it are applied). False with *error (and the
    // messages GDAL gave) when the file cannot be read as an S-57 cell or GDAL reports a failure.
    static bool Read(const QString& path, S57Cell* out, std::string* error);

    // Registers GDAL's drivers and points its S-57 driver at a catalogue that also holds the engine's own
    // classes; done once per process, before the first cell is opened.
    static void PrepareGdal();
};

} // namespace ce
