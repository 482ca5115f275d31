// The records {database, identifier} the chart views hand out for the chart inspector.
#include "chartengine/PickedRecords.h"

#include "engine/IGeoDatabase.h"
#include "platform/com/Guid.h"
#include "platform/com/SafeArray.h"

#include <cstdint>
#include <cstring>
#include <vector>

void ReleasePickedRecords(Variant* records)
{
    if (!records)
        return;
    constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
    if (records->vt == (VT_ARRAY | VT_UI1) && records->parray) {
        const std::vector<std::uint8_t>& bytes = records->parray->data;
        // Records lie back to back, a raw pointer followed by a GUID; a shorter remainder at the
        // end is ignored.
        for (std::size_t offset = 0; offset + kRecord <= bytes.size(); offset += kRecord) {
            IGeoDatabase* database = nullptr;
            // Copied out because the byte array promises no alignment for a pointer.
            std::memcpy(&database, bytes.data() + offset, sizeof database);
            if (database)
                database->Release();
        }
    }
    // Comes last, since the loop still reads the array's bytes.
    records->Clear();
}
