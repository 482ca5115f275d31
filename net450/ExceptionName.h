// The class name of a caught exception, as the network input's error texts show it.
#pragma once

#include <exception>
#include <string>

std::string ExceptionClassName(const std::exception& e);
