// Real S-57 files made faulty by a test, byte for byte in place (no length changes): an update from
// another producing agency, an update changing an object under another identifier, and a cell whose
// object gives one attribute code twice.
#pragma once

#include "engine/import/S57FileScan.h"
#include "platform/iso8211/Iso8211Reader.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <string>

namespace spoiled {

inline QByteArray Le(std::uint64_t value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// The file with its dataset's producing agency changed.
inline bool OtherAgency(QByteArray& file, const ce::S57FileSummary& summary)
{
    // DSID: DSNM, EDTN, UPDN (texts), UADT, ISDT (8 characters), STED (4), PRSP (1 byte), PSDN, PRED (texts),
    // PROF (1 byte), AGEN.
    int at = file.indexOf(QByteArray(summary.datasetName.c_str()) + '\x1f');
    if (at < 0)
        return false;
    at += static_cast<int>(summary.datasetName.size()) + 1;
    const auto skipText = [&] { at = file.indexOf('\x1f', at) + 1; };
    skipText();
    skipText();
    at += 8 + 8 + 4 + 1;
    skipText();
    skipText();
    at += 1;
    if (at <= 0 || file.mid(at, 2) != Le(static_cast<std::uint64_t>(summary.agency), 2))
        return false;
    file.replace(at, 2, Le(static_cast<std::uint64_t>(summary.agency + 1), 2));
    return true;
}

// The update's first modifying record names another object than the one it modifies.
inline bool OtherIdentifier(QByteArray& file, const ce::S57FileSummary& summary)
{
    const auto m =
        std::find_if(summary.features.begin(), summary.features.end(),
                     [](const ce::S57FeatureRecordId& f) { return f.instruction == 3 && f.hasObjectId; });
    if (m == summary.features.end())
        return false;
    const QByteArray foid = Le(m->agency, 2) + Le(m->featureNumber, 4) + Le(m->subdivision, 2);
    const int at = file.indexOf(foid);
    if (at < 0 || file.indexOf(foid, at + 1) >= 0)
        return false;
    file.replace(at + 2, 4, Le(m->featureNumber + 7777777u, 4));
    return true;
}

// The first object giving two different attributes gives the first one's code twice; its code in *code.
inline bool RepeatedAttribute(QByteArray& file, std::uint16_t* code)
{
    iso8211::Reader reader;
    if (!reader.openBytes(file.toStdString()))
        return false;
    iso8211::Record record;
    while (reader.next(record)) {
        const iso8211::Field* attf = record.field("ATTF");
        if (!record.field("FRID") || !attf)
            continue;
        // ATTL (2 bytes) and ATVL up to its unit terminator, repeated.
        const std::string_view data = attf->data();
        const std::size_t end = data.find('\x1f', 2);
        if (end == std::string_view::npos || end + 3 > data.size() ||
            data.substr(0, 2) == data.substr(end + 1, 2))
            continue;
        const QByteArray bytes(record.bytes().data(), static_cast<int>(record.bytes().size()));
        const int at = file.indexOf(bytes);
        if (at < 0 || file.indexOf(bytes, at + 1) >= 0)
            continue;
        const int second = at + static_cast<int>(data.data() - record.bytes().data() + end + 1);
        file.replace(second, 2, QByteArray(data.data(), 2));
        *code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[0]) |
                                           static_cast<std::uint8_t>(data[1]) << 8);
        return true;
    }
    return false;
}

} // namespace spoiled
