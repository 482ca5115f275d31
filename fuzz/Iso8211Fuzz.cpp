// Fuzz target: the ISO 8211 reader on arbitrary bytes. Every record and value is read; what can be
// written back through the writer must read again without error.
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Sends the input round a loop of reader, writer and second reader. The entry point checks each
// field as it arrives, valuesOf turns the record into the writer's form, and the writer, built on
// the first reader's field definitions, collects the records it accepts. The second reader must
// then find as many records in the writer's bytes.
iso8211::RecordValues valuesOf(const iso8211::Record& rec)
{
    iso8211::RecordValues out;
    for (const iso8211::Field& f : rec.fields()) {
        iso8211::FieldValues& fv = out.add(f.tag());
        const iso8211::FieldDefn* d = f.definition();
        // Without usable subfields there are no names to set values by, so the field's bytes go
        // over whole.
        if (!d || !f.valid() || d->subfields.empty()) {
            fv.setRaw(f.data());
            continue;
        }
        // Subfields from repeatStart on form the repeating group. With 5 subfields and repeatStart
        // 2 the group is 3 long, so a repeat opens at values 2, 5 and 8.
        const std::size_t group = d->subfields.size() - d->repeatStart;
        for (std::size_t i = 0; i < f.values().size(); ++i) {
            const iso8211::Value& v = f.values()[i];
            if (i >= d->repeatStart && (i - d->repeatStart) % group == 0)
                fv.addRepeat();
            const std::string& name = v.definition()->name;
            switch (v.kind()) {
            case iso8211::FormatKind::Unsigned:
            case iso8211::FormatKind::Signed:
                if (auto n = v.integer())
                    fv.set(name, *n);
                break;
            case iso8211::FormatKind::Float:
                if (auto r = v.real())
                    fv.set(name, *r);
                break;
            case iso8211::FormatKind::Bits:
                fv.setBytes(name, v.raw());
                break;
            default:
                if (auto t = v.text())
                    fv.set(name, *t);
                break;
            }
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    iso8211::Reader reader;
    if (!reader.openBytes(std::string(reinterpret_cast<const char*>(data), size))) {
        if (reader.error().empty())
            std::abort();
        return 0;
    }
    iso8211::Writer writer(reader.fieldDefns());
    int written = 0;
    iso8211::Record rec;
    while (reader.next(rec)) {
        for (const iso8211::Field& f : rec.fields()) {
            if (f.data().data() < rec.bytes().data() ||
                f.data().data() + f.data().size() > rec.bytes().data() + rec.bytes().size())
                std::abort();
            for (const iso8211::Value& v : f.values()) {
                (void)v.text();
                (void)v.integer();
                (void)v.real();
            }
        }
        // A record the writer refuses is not counted, so written stays comparable with the count
        // read back.
        if (writer.ok() && writer.addRecord(valuesOf(rec)))
            ++written;
    }
    if (!writer.ok())
        return 0;
    iso8211::Reader back;
    if (!back.openBytes(writer.bytes()))
        std::abort();
    int read = 0;
    while (back.next(rec))
        ++read;
    // The loop above ends on any false from next, so the error text is checked as well as the
    // count.
    if (!back.error().empty() || read != written)
        std::abort();
    return 0;
}
