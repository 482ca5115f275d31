// Fuzzes the metrics blob reader: any bytes either fail cleanly or read into metrics that write back
// to a blob which reads and writes back identically.
#include "common/IntGeoObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace IntGeoObject;
    // The reader sees exactly the fuzzer's bytes, so any read past them is caught by the sanitizer.
    CMetricsEntry metrics;
    try {
        metrics.Read(data, size);
    } catch (const HResultError& e) {
        if (e.hr != E_FAIL && e.hr != E_OUTOFMEMORY)
            __builtin_trap();
        if (metrics.Type() != 0)
            __builtin_trap(); // a failed read leaves no geometry
        return 0;
    }
    std::vector<std::uint8_t> blob(metrics.Serialize(nullptr));
    if (metrics.Serialize(blob.data()) != blob.size())
        __builtin_trap();

    CMetricsEntry again;
    try {
        if (again.Read(blob.data(), blob.size()) != blob.size())
            __builtin_trap();
    } catch (const HResultError&) {
        __builtin_trap(); // what we wrote must read back
    }
    std::vector<std::uint8_t> second(again.Serialize(nullptr));
    again.Serialize(second.data());
    if (second != blob)
        __builtin_trap();

    // The attribute list reader on its own.
    CAttributeEntry::CList attributes;
    try {
        ReadAttributes(attributes, data, size);
    } catch (const HResultError&) {
        if (attributes.Count() != 0)
            __builtin_trap();
    }
    return 0;
}
