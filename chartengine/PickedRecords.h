// The records {database, identifier} the chart views hand out for the chart inspector.
#pragma once

#include "platform/com/Variant.h"

// Releases the database references of picked records and empties the value.
void ReleasePickedRecords(Variant* records);
