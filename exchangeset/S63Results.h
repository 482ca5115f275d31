// Result codes of exchange-set handling, their texts and the table of S-63 data servers.
#pragma once

#include <string>

// Codes used by name in the code; every other code is a plain number from the same space.
namespace s63 {
constexpr int kSkipped = 4;
constexpr int kFinished = 3;
constexpr int kSuccess = 0;
constexpr int kUnspecified = -1;
constexpr int kInvalidArgument = -2;
constexpr int kException = -3;
} // namespace s63

int DataServerCount();
// Code and name of entry `index`; empty outside 0..31.
std::string DataServerCodeAt(int index);
std::string DataServerNameAt(int index);
// Index of the first entry whose code equals `code` byte for byte; -1 for an empty or unknown code.
int FindDataServer(const std::string& code);
