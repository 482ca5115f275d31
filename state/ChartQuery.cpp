// What a query click reported last.
#include "state/ChartQuery.h"

ChartQueryState chartQuery;
