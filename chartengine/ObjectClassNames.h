// English names of chart object classes for danger records and their alerts.
#pragma once

#include <cstdint>
#include <string>

// The name of the class code, or "Unknwown (<code>)" for a code the table does not hold.
std::string GetS57ClassName(std::int32_t classCode);
