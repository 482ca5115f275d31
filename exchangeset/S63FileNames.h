// Names of cell, signature and AIO files.
#pragma once

#include <string>

bool IsSignatureFileName(const std::string& name);
bool IsAIOFileName(const std::string& name);
// GB100001 -> GBI00001; "" unless 8 characters.
std::string CellToSignatureName(const std::string& name);
// GBI00001 -> GB100001; "" unless 8 characters.
std::string SignatureToCellName(const std::string& name);
// "0" characters in front of a non-empty text shorter than `width`.
std::string PadCrcText(const std::string& text, std::size_t width);

// Helpers shared by the readers.
namespace s63names {
// Leading decimal digits of a text as a number; `fallback` when it does not start with one.
int LeadingNumber(const std::string& text, int fallback);
// Whole text as a non-negative integer, or -1.
int WholeNumber(const std::string& text);
// The text without the blanks and control characters at either end.
std::string Trimmed(const std::string& text);
// The text in capitals (ASCII letters only).
std::string Upper(std::string text);
} // namespace s63names
