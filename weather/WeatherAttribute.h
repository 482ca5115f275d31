#pragma once
// A weather parameter: its class and the quantity within the class.
#include <cstdint>
#include <string>

struct TWAttribute {
    std::int32_t type = 0;   // parameter class
    std::int32_t metric = 0; // quantity within the class
    std::string name;
};
