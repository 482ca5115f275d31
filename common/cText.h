// cText: growable 8-bit (Windows-1252) text with a tokenizer, plus the case-folding compares of the library.
#pragma once

#include "common/cObject.h"

#include <cstdint>
#include <string>
#include <string_view>

class cText : public cObject {
public:
    cText() = default;
    cText(const char* text);
    explicit cText(int value);
    cText(const cText& other);
    cText(cText&& other) noexcept;
    // Wide (UTF-16) text, converted to Windows-1252; characters without a code become '?'.
    explicit cText(const char16_t* wide);
    ~cText() override;

    cText& operator=(const cText& other);
    cText& operator=(cText&& other) noexcept;
    cText& operator=(const char* text);

    // Sets the text to the first n bytes of p (n < 0: up to the NUL; a NUL inside the n bytes ends the text
    // there); resets the scan position. Null p gives an empty text.
    void Assign(const char* p, int n = -1);
    // Appends a C string; null is ignored.
    void Append(const char* text);
    cText& operator+=(const cText& other);
    // Appends one character; NUL is ignored.
    void AppendChar(char c);
    static cText Concat(const cText& a, const cText& b);
    static cText ConcatText(const cText& a, const char* b);
    // Replaces the text by the printf-style output; a null format changes nothing. Returns the length.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Makes the text n blanks long and returns the array for an outside writer; null when it cannot grow.
    char* GetBuffer(int n);
    // Recounts the length after an outside write; returns it (0 without an array).
    int ReleaseBuffer();
    // Grows the capacity to at least n bytes; true when an array exists afterwards.
    bool Reserve(int n);

    int Find(char c) const;
    int ReverseFind(char c) const;
    void Truncate(int position);
    unsigned char CharAt(int position) const;
    bool EqualsNoCase(const char* other) const;
    bool IsNumber() const;
    int ToInt() const;
    cText& TrimLeft(char c);
    cText& TrimRight(char c);

    // Tokenizer: delimiter and quote characters; see NextToken.
    void SetDelimiters(const char* delimiters, const char* quotes = nullptr);
    int CountTokens() const;
    // Token at or after position: returns the index behind it and sets start to its first character
    // (start == result when no token is left).
    int NextToken(int position, int& start) const;
    // n-th token after the scan position (n = 1: the next); moves the scan position behind it.
    // n = 0: the text before the scan position.
    cText GetToken(int n);

    // Access. Text() never returns null ("" without an array).
    const char* Text() const { return text_ ? text_ : ""; }
    const char* Data() const { return text_; }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    bool HasArray() const { return text_ != nullptr; }
    int ScanPosition() const { return scanPos_; }
    const char* Delimiters() const { return delimiters_; }
    const char* Quotes() const { return quotes_; }
    std::string Str() const { return std::string(Text(), static_cast<size_t>(length_)); }

    // Windows-1252 <-> UTF-16.
    std::u16string ToWide() const;
    static std::u16string WideOf(std::string_view ansi);
    static std::string AnsiOf(std::u16string_view wide);
    // The Windows-1252 byte of one UTF-16 code unit; -1 when it has none.
    static int AnsiCharOf(char16_t c);

private:
    bool ReserveExact(int n);
    void ClampScan();

    char* text_ = nullptr;
    char* delimiters_ = nullptr;
    char* quotes_ = nullptr;
    std::int32_t length_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t scanPos_ = 0;
};

// The library's case-folding table: lower-case letters of Windows-1252 map to their capitals.
// clang-format off
inline constexpr unsigned char cCaseFold[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x8A, 0x9B, 0x8C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xA8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
};
// clang-format on

// -1, 0 or 1 through the folding table; null counts as an empty text.
int CompareNoCase(const char* a, const char* b);
// First n characters: -1 as soon as a ends, 1 as soon as b ends, 0 when all n match.
int CompareNoCaseN(const char* a, const char* b, int n);
// As CompareNoCaseN, and a full match counts only when b's next character is a blank or term.
int CompareWordNoCase(const char* a, const char* b, int n, char term);
// True when every character is 0 to 9 (an empty text is true, null false).
bool IsDigits(const char* s);
// Path up to and including its last '\' or '/', followed by name; empty when there is no separator.
cText FolderOf(const char* path, const char* name = nullptr);
// Folder of the module's file followed by name; the module of this process is its executable.
cText ModuleFilePath(void* module, const char* name = nullptr);
