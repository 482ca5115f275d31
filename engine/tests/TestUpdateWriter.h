// Writes an update file for a cell TestCellWriter wrote: the dataset identification of the update, then
// feature records that delete objects of the cell or give them new attribute values.
#pragma once

#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cetest {

struct TestFeatureChange {
    int rcid = 0; // the feature's record in the cell (TestCellWriter numbers them from 1 as written)
    int objl = 0;
    int prim = 1;
    int fidn = 0;
    int ruin = 3;                                        // 2 delete, 3 modify
    int rver = 2;                                        // the record's version after the update
    std::vector<std::pair<int, std::string>> attributes; // ATTL and the new ATVL (modify)
    int agen = 550;
    int fids = 1;
};

// A node of the cell given a new position (the cell's coordinate factor 10^7, GDAL's default).
struct TestNodeMove {
    int rcnm = 110;
    int rcid = 0;
    int rver = 2;
    double lon = 0.0, lat = 0.0;
};

// `issued` is CCYYMMDD. False when the base cannot be read or a record not written.
inline bool WriteTestUpdate(const QString& base, const QString& path, const std::string& cell, int update,
                            const std::string& issued, const std::vector<TestFeatureChange>& changes,
                            const std::vector<TestNodeMove>& moves = {}, int edition = 1)
{
    iso8211::Reader reader;
    if (!reader.open(base))
        return false;
    iso8211::Writer writer(reader.fieldDefns());
    int record = 0;
    const auto recordId = [&](iso8211::RecordValues& r) {
        ++record;
        const char id[2] = {static_cast<char>(record & 0xFF), static_cast<char>(record >> 8)};
        r.add("0001").setRaw(std::string(id, 2));
    };
    iso8211::RecordValues dsid;
    recordId(dsid);
    dsid.add("DSID")
        .set("RCNM", 10)
        .set("RCID", 1)
        .set("EXPP", 2)
        .set("INTU", 5)
        .set("DSNM", cell + ".000")
        .set("EDTN", std::to_string(edition))
        .set("UPDN", std::to_string(update))
        .set("UADT", issued)
        .set("ISDT", issued)
        .set("STED", 3.1)
        .set("PRSP", 1)
        .set("PSDN", "")
        .set("PRED", "2.0")
        .set("PROF", 1)
        .set("AGEN", 550)
        .set("COMT", "");
    dsid.add("DSSI")
        .set("DSTR", 2)
        .set("AALL", 0)
        .set("NALL", 0)
        .set("NOMR", 0)
        .set("NOCR", 0)
        .set("NOGR", static_cast<int>(changes.size()))
        .set("NOLR", 0)
        .set("NOIN", static_cast<int>(moves.size()))
        .set("NOCN", 0)
        .set("NOED", 0)
        .set("NOFA", 0);
    if (!writer.addRecord(dsid))
        return false;
    for (const TestNodeMove& m : moves) {
        iso8211::RecordValues r;
        recordId(r);
        r.add("VRID").set("RCNM", m.rcnm).set("RCID", m.rcid).set("RVER", m.rver).set("RUIN", 3);
        r.add("SGCC").set("CCUI", 3).set("CCIX", 1).set("CCNC", 1);
        r.add("SG2D")
            .addRepeat()
            .set("YCOO", static_cast<std::int64_t>(std::llround(m.lat * 1e7)))
            .set("XCOO", static_cast<std::int64_t>(std::llround(m.lon * 1e7)));
        if (!writer.addRecord(r))
            return false;
    }
    for (const TestFeatureChange& c : changes) {
        iso8211::RecordValues r;
        recordId(r);
        r.add("FRID")
            .set("RCNM", 100)
            .set("RCID", c.rcid)
            .set("PRIM", c.prim)
            .set("GRUP", 2)
            .set("OBJL", c.objl)
            .set("RVER", c.rver)
            .set("RUIN", c.ruin);
        r.add("FOID").set("AGEN", c.agen).set("FIDN", c.fidn).set("FIDS", c.fids);
        if (!c.attributes.empty()) {
            iso8211::FieldValues& attf = r.add("ATTF");
            for (const auto& [code, value] : c.attributes)
                attf.addRepeat().set("ATTL", code).set("ATVL", value);
        }
        if (!writer.addRecord(r))
            return false;
    }
    return writer.save(path);
}

} // namespace cetest
