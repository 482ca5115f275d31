// Class names of exceptions for the network input's error texts.
#include "net450/ExceptionName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

std::string ExceptionClassName(const std::exception& e)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(e).name();
    std::free(demangled);
    return name;
}
