// Fuzz target: the sentence field scanner against the C library's sscanf on arbitrary text. Both must give
// the same result and store the same bytes for every kind of directive the handlers use.
#include "sensors/FieldScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Slots {
    int i[4];
    long l[2];
    float f[6];
    char s[4][200];
};

using Scanner = int (*)(const char*, const char*, ...);

int Scan(Scanner scan, int which, const char* text, Slots& x)
{
    switch (which) {
    case 0:
        return scan(text, "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%160s%d%f", &x.i[0], &x.i[1], &x.f[0], &x.l[0],
                    &x.f[1], x.s[0], &x.l[1], &x.f[2], x.s[1], x.s[2], &x.i[2], &x.f[3]);
    case 1:
        return scan(text, "%*6s %f %1s  %f %1s %f %1s %*f %*f %1s", &x.f[0], x.s[0], &x.f[1], x.s[1], &x.f[2],
                    x.s[2], x.s[3]);
    case 2:
        return scan(text, "%*6s%*d%*d%f   %f    %*f   %f    %f", &x.f[0], &x.f[1], &x.f[2], &x.f[3]);
    case 3:
        return scan(text, "%*6s%d%d%d%1s  %160s", &x.i[0], &x.i[1], &x.i[2], x.s[0], x.s[1]);
    case 4:
        return scan(text, "%*s%d", &x.i[0]);
    default:
        return scan(text, "%*6s%f%1s%*f%*s%f%1s", &x.f[0], x.s[0], &x.f[1], x.s[1]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 400)
        return 0;
    const int which = data[0] % 6;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Slots expected, got;
    std::memset(&expected, 0xA5, sizeof expected);
    std::memset(&got, 0xA5, sizeof got);
    if (Scan(&std::sscanf, which, text.c_str(), expected) != Scan(&ScanFields, which, text.c_str(), got))
        std::abort();
    if (std::memcmp(&expected, &got, sizeof got) != 0)
        std::abort();
    return 0;
}
