// English names of the S-57 object classes that danger alerts and lists show.
#pragma once

#include <cstdint>
#include <string>

// Pseudo classes of the check itself.
constexpr std::int32_t kCheckFailureClass = 27270;
constexpr std::int32_t kCheckTooManyObjectsClass = 27274;

// The class's English name; "Object class <code>" for a code the table does not know.
std::string GetS57ClassName(std::int32_t classCode);
