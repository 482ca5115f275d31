// The committed manual updates of a database as the engine hands them out: the datasets that hold updates,
// and each update of a dataset as an object of its own (the update's identifier, the object it updated, its
// class, geometry, status bits and the update's date, information, source and respondent).
#pragma once

#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/Unknown.h"

#include <memory>

struct IGeoDatabase;

namespace ce {

// Status bits of an update record for its operation (kUpdateAdd .. kUpdateShow); a show has none.
std::uint32_t UpdateRecordStatus(std::int32_t operation);

// Datasets of `database` holding committed manual updates, in cell-name order. E_UNEXPECTED for a database
// that is not open.
HRESULT EnumUpdatedDataSetsOf(IGeoDatabase* database, IGeoDataSetIterator** iterator);
// The committed updates of one dataset in the order they were made; an empty walk for a dataset without any.
HRESULT EnumUpdateObjectsOf(IGeoDatabase* database, const GUID& datasetKey, IGeoObjectIterator** iterator);

} // namespace ce
