// Which chart product a loaded database comes from, decided by its name.
#pragma once

#include <string_view>

// "Professional+", "World", "JeppesenPRIMAR", "ENC+", "CAES": inserted at the front of the database list,
// longer catalogue loading.
bool IsKnownChartProduct(std::string_view name);
// The known products without "World": supplementary layers, tide ports and objects by identifier.
bool IsVendorDetailedDatabase(std::string_view name);
// "(S63-GB)", "CAES": the databases with the AIO layer and AIO cells.
bool IsAioDatabase(std::string_view name);
