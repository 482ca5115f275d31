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
extern const unsigned char cCaseFold[256];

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
