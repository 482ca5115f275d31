/*
 * Sorts database names into product groups, each function searching its own fixed list. The groups
 * overlap: "CAES" is in all three, while "(S63-GB)" counts as an AIO database but not as a known
 * product.
 */
#include "chartengine/ChartProducts.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Whole names, compared exactly and with case.
bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool IsKnownChartProduct(std::string_view name)
{
    return IsOneOf(name, {"Professional+", "World", "JeppesenPRIMAR", "ENC+", "CAES"});
}

bool IsVendorDetailedDatabase(std::string_view name)
{
    return IsOneOf(name, {"Professional+", "JeppesenPRIMAR", "ENC+", "CAES"});
}

bool IsAioDatabase(std::string_view name)
{
    return IsOneOf(name, {"(S63-GB)", "CAES"});
}
