// Process-wide tables with their start values. Records without constructors (the settings record, the
// sensor records) are zero from program load wherever they are defined; the table set is created at load
// and destroyed at the end. A default GeoRect is the whole world: longitude -180 degrees plus one unit to
// +180 less one unit, latitude -90 to +90 degrees.
#include "state/SharedTables.h"

SharedTableSet SharedTables;
