// The field scanner against the C library's sscanf: for every format of the sentence handlers and many
// texts, plain and odd, both give the same result and store the same bytes.
#include "sensors/FieldScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One set of targets shared by all formats. A text place of 200 bytes has room for the widest
// conversion, %160s, and its terminating zero.
struct Slots {
    int i[8];
    long l[4];
    float f[16];
    char s[8][200];
};

using Scanner = int (*)(const char*, const char*, ...);
using Call = int (*)(Scanner, const char*, Slots&);

// Pairs a format with a function that already knows its targets, so the test can run any format
// with either scanner without knowing its arguments.
struct FormatCase {
    const char* format;
    Call call;
};

// The lambda captures nothing, so it converts to the plain function pointer Call. The argument
// list is written once and used for both scanners, which therefore cannot be given different
// targets. The arguments must be written in terms of x, the lambda's own parameter.
#define FORMAT_CASE(fmt, ...)                                                                                \
    FormatCase                                                                                               \
    {                                                                                                        \
        fmt, [](Scanner scan, const char* text, Slots& x) { return scan(text, fmt, __VA_ARGS__); }           \
    }

// Each conversion needs one target of its type, in order, and a suppressed one (%*) takes none:
// "%*6s%f%1s%d" needs a float, a text and an int. The scanner is called through a pointer, so a
// mismatch here is undefined behaviour that the compiler need not report.
const FormatCase kFormats[] = {
    FORMAT_CASE("%*6s%f%*1s%f%*1s%f%1s%*f%*1s%1s", &x.f[0], &x.f[1], &x.f[2], x.s[0], x.s[1]),
    FORMAT_CASE("%*6s%f%1s", &x.f[0], x.s[0]),
    FORMAT_CASE("%*6s%f%*1s%*f%*1s%f%1s", &x.f[0], &x.f[1], x.s[0]),
    FORMAT_CASE("%*6s %f %1s  %f %1s %f %1s %*f %*f %1s", &x.f[0], x.s[0], &x.f[1], x.s[1], &x.f[2], x.s[2],
                x.s[3]),
    FORMAT_CASE("%*6s   %f      %f      %1s  %f      %f      %1s  %f     %1s  %f      %1s", &x.f[0], &x.f[1],
                x.s[0], &x.f[2], &x.f[3], x.s[1], &x.f[4], x.s[2], &x.f[5], x.s[3]),
    FORMAT_CASE("%*6s%*d%*d%f   %f    %*f   %f    %f", &x.f[0], &x.f[1], &x.f[2], &x.f[3]),
    FORMAT_CASE("%*6s%f%160s", &x.f[0], x.s[0]),
    FORMAT_CASE("%*6s%f%1s%f%1s", &x.f[0], x.s[0], &x.f[1], x.s[1]),
    FORMAT_CASE("%*6s%f%f", &x.f[0], &x.f[1]),
    FORMAT_CASE("%*6s%f%*1s%f%*1s%f", &x.f[0], &x.f[1], &x.f[2]),
    FORMAT_CASE("%*6s%f", &x.f[0]),
    FORMAT_CASE("%*6s%f%1s%f%1s%1s", &x.f[0], x.s[0], &x.f[1], x.s[1], x.s[2]),
    FORMAT_CASE("%*6s%f%1s%*f%*s%f%1s", &x.f[0], x.s[0], &x.f[1], x.s[1]),
    FORMAT_CASE("%*6s%2d%2d%f %d %1s%1s%160s", &x.i[0], &x.i[1], &x.f[0], &x.i[2], x.s[0], x.s[1], x.s[2]),
    FORMAT_CASE("%*6s%d%*s%*s%*s%d", &x.i[0], &x.i[1]),
    FORMAT_CASE("%*6s%d%d%d%1s  %160s", &x.i[0], &x.i[1], &x.i[2], x.s[0], x.s[1]),
    FORMAT_CASE("%*s%d", &x.i[0]),
    FORMAT_CASE("%*6s%f%1s%d", &x.f[0], x.s[0], &x.i[0]),
    FORMAT_CASE("%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%160s%d%f", &x.i[0], &x.i[1], &x.f[0], &x.l[0], &x.f[1],
                x.s[0], &x.l[1], &x.f[2], x.s[1], x.s[2], &x.i[2], &x.f[3]),
    FORMAT_CASE("%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%160s%d%f%*s%*s%*s%*s%1s", &x.i[0], &x.i[1], &x.f[0], &x.l[0],
                &x.f[1], x.s[0], &x.l[1], &x.f[2], x.s[1], x.s[2], &x.i[2], &x.f[3], x.s[3]),
    FORMAT_CASE("%*6s%2ld%f%1s%3ld%f%1s%2d%2d%f%1s%1s", &x.l[0], &x.f[0], x.s[0], &x.l[1], &x.f[1], x.s[1],
                &x.i[0], &x.i[1], &x.f[2], x.s[2], x.s[3]),
    FORMAT_CASE("%*6s%2d%2d%f%1s%2ld%f%1s%3ld%f%1s%f%f%2d%2d%2d%*s%*s%1s%1s", &x.i[0], &x.i[1], &x.f[0],
                x.s[0], &x.l[0], &x.f[1], x.s[1], &x.l[1], &x.f[2], x.s[2], &x.f[3], &x.f[4], &x.i[2],
                &x.i[3], &x.i[4], x.s[3], x.s[4]),
    FORMAT_CASE("%*6s%2d%2d%f%d%d%d", &x.i[0], &x.i[1], &x.f[0], &x.i[2], &x.i[3], &x.i[4]),
    FORMAT_CASE("%*6s%160s", x.s[0]),
};

// Fields as the sentence assembly leaves them, and odd ones a sender may put in.
const char* const kOddFields[] = {"1e5",
                                  "1E-3",
                                  "2e",
                                  "nan",
                                  "NAN",
                                  "inf",
                                  "-inf",
                                  "infinity",
                                  "0x1A",
                                  "0x1p3",
                                  "0x",
                                  ".",
                                  "-",
                                  "+",
                                  ".5",
                                  "-.5",
                                  "5.",
                                  "1.2.3",
                                  "12345678901",
                                  "123456789012345678901234567890",
                                  "0.000000000001",
                                  "-0",
                                  "-0.0",
                                  "00012",
                                  "16777216",
                                  "16777217",
                                  "1.6777217",
                                  "99999999.9",
                                  "A",
                                  "V",
                                  "N",
                                  "_",
                                  "T",
                                  "W84",
                                  "abc",
                                  "1x",
                                  "1p2",
                                  "1n",
                                  "--5",
                                  "+-5",
                                  "1_0",
                                  "(",
                                  "4807.038",
                                  "01131.000",
                                  "123519.50",
                                  "-12.5",
                                  "+3",
                                  "0.1",
                                  "359.99",
                                  "2147483648",
                                  "-2147483649",
                                  "1.5e",
                                  "1e+",
                                  "0X10",
                                  "0.",
                                  "00.00",
                                  "1..2",
                                  "-.",
                                  "+.e1",
                                  "1.1.",
                                  "5-"};

// Mixes three kinds of field: five in ten are decimals, three in ten come from the odd list and
// two in ten are random characters.
std::string RandomField(std::mt19937& random)
{
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(random);
    if (k < 5) { // a plain decimal
        std::string f;
        std::uniform_int_distribution<int> digits(0, 9), count(1, 9), sign(0, 5);
        const int s = sign(random);
        if (s == 0)
            f += '-';
        else if (s == 1)
            f += '+';
        // Gives 0 to 8 digits before the point. With 0 digits and no point the field is empty or a
        // bare sign, and with a point but no decimals it can be just ".".
        const int whole = count(random) - 1;
        for (int i = 0; i < whole; ++i)
            f += static_cast<char>('0' + digits(random));
        if (digits(random) < 6) {
            f += '.';
            const int decimals = count(random) - 1;
            for (int i = 0; i < decimals; ++i)
                f += static_cast<char>('0' + digits(random));
        }
        return f;
    }
    if (k < 8) {
        // The distribution includes both ends, so the upper bound is the last index and not the
        // size.
        std::uniform_int_distribution<std::size_t> pick(0, std::size(kOddFields) - 1);
        return kOddFields[pick(random)];
    }
    static const char kAlphabet[] = "0123456789.+-eExXnNaAiIfFpPVT_ ";
    // sizeof counts the terminating zero, so the last usable character is at sizeof - 2. That
    // character is a space, which can split one generated field into two for the scanner.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2), length(1, 10);
    std::string f;
    for (std::size_t n = length(random); n > 0; --n)
        f += kAlphabet[pick(random)];
    return f;
}

// The head is exactly six characters long, the width that a leading %*6s skips, so the first field
// is scanned from its start even when no gap precedes it.
std::string RandomText(std::mt19937& random)
{
    std::uniform_int_distribution<int> fields(0, 20), gap(0, 9);
    std::string text = "$GPGGA";
    for (int n = fields(random); n > 0; --n) {
        const int g = gap(random);
        // One gap in ten is empty and joins two neighbours: "12" followed by ".5" reads as 12.5.
        // Double spaces and tabs test that any run of white space separates fields.
        text += g == 0 ? "" : g == 1 ? "  " : g == 2 ? "\t" : " ";
        text += RandomField(random);
    }
    if (gap(random) == 0)
        text += ' ';
    return text;
}

TEST(FieldScanTest, SameAsSscanfForEveryHandlerFormat)
{
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other texts elsewhere. One generator serves all formats, so adding a format changes
    // the texts of those after it.
    std::mt19937 random(20261213);
    for (const FormatCase& c : kFormats) {
        for (int n = 0; n < 20000; ++n) {
            // The empty text and the bare head are tried for every format, as random texts never
            // give the first and only sometimes the second.
            const std::string text = n == 0   ? std::string()
                                     : n == 1 ? std::string("$GPGGA")
                                              : RandomText(random);
            Slots expected, got;
            // Both sets start with the same non-zero pattern, so a target that only one scanner
            // writes, or a byte written past a text's end, shows up in the comparison.
            std::memset(&expected, 0xA5, sizeof expected);
            std::memset(&got, 0xA5, sizeof got);
            const int want = c.call(&std::sscanf, text.c_str(), expected);
            const int have = c.call(&ScanFields, text.c_str(), got);
            // The return value also separates EOF from 0, that is, text that ran out from text
            // that did not match.
            ASSERT_EQ(have, want) << c.format << " on \"" << text << "\"";
            // Comparing bytes is stricter than comparing values: it tells -0 from 0 and lets equal
            // NaN patterns match, which == on floats would not.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << c.format << " on \"" << text << "\"";
        }
    }
}

TEST(FieldScanTest, PlainFieldsOfASentence)
{
    int hour = 0, minute = 0;
    float second = 0, latMinutes = 0, lonMinutes = 0;
    long latDegrees = 0, lonDegrees = 0;
    // Each text needs one byte more than its width: 2 for %1s and 161 for %160s.
    char ns[2] = {}, ew[2] = {}, quality[161] = {};
    // The widths cut joined fields apart: 123519.5 becomes 12, 35 and 19.5, and 01131.000 becomes
    // 011 and 31.000. The skipped head is not counted, so the result is 10 for ten stored values.
    const int n =
        ScanFields("$GPGGA 123519.5 4807.038 N 01131.000 W 1", "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%160s", &hour,
                   &minute, &second, &latDegrees, &latMinutes, ns, &lonDegrees, &lonMinutes, ew, quality);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(hour, 12);
    EXPECT_EQ(minute, 35);
    EXPECT_EQ(second, 19.5f);
    EXPECT_EQ(latDegrees, 48);
    EXPECT_EQ(latMinutes, 7.038f);
    EXPECT_STREQ(ns, "N");
    // %3ld reads decimal, so the leading zero of 011 does not make it octal.
    EXPECT_EQ(lonDegrees, 11);
    EXPECT_EQ(lonMinutes, 31.0f);
    EXPECT_STREQ(ew, "W");
    EXPECT_STREQ(quality, "1");
    float t = 1;
    // Nothing is left after the head, so the scan ends before its first stored conversion and
    // gives EOF. The next text has an "A" there, which is input but no number, and gives 0.
    EXPECT_EQ(ScanFields("$YXMTW", "%*6s%f", &t), EOF);
    EXPECT_EQ(ScanFields("$YXMTW A", "%*6s%f", &t), 0);
    // Neither failed scan may touch its target, so the starting value 1 is still there.
    EXPECT_EQ(t, 1.0f);
}

} // namespace
