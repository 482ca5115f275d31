// Fuzzes the SENC database catalogue reader: any bytes are refused or give a catalogue that writes back
// to a text reading the same.
#include "engine/sdk/SencDatabase.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto catalogue = chartsdk::ParseSencCatalogue(bytes);
    if (!catalogue)
        return 0;
    if (!chartsdk::IsValidDatabaseName(catalogue->name) || catalogue->compiled < 0 || catalogue->cells < 0)
        __builtin_trap();
    const auto again = chartsdk::ParseSencCatalogue(chartsdk::FormatSencCatalogue(*catalogue));
    if (!again || again->name != catalogue->name || again->compiled != catalogue->compiled ||
        again->dataServer != catalogue->dataServer || again->cells != catalogue->cells)
        __builtin_trap();
    return 0;
}
