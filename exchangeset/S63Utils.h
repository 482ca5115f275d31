// CRC-32 of files, hexadecimal texts of byte sequences and the reset of a working folder.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using ByteSequence = std::vector<std::uint8_t>;

// Runs the register over buffer[offset .. offset + count - 1]; -2 for a null buffer, else 0.
int CRC32UpdateBlock(std::uint32_t& crc, const std::uint8_t* buffer, unsigned offset, unsigned count);
int CRC32UpdateBlock(std::uint32_t& crc, const std::uint8_t* buffer, unsigned count);

// Opens a file for reading from its start; false when it cannot be opened or is empty.
bool OpenNonEmptyFile(std::ifstream& in, const std::string& path);
// The rest of an open file to `feed`, a block at a time; the number of bytes fed.
std::size_t FeedBlocks(std::istream& in, const std::function<void(const char* data, std::size_t size)>& feed);

// Register of the whole file (preset, not inverted). -2 missing file (crc untouched), -1 unreadable or
// empty file (crc 0xFFFFFFFF), 0 success.
int FileCRC32(std::uint32_t& crc, const std::string& fileName);

// Eight upper-case hexadecimal digits of the inverted register.
std::string CRC32ToText(std::uint32_t crc);

// Pairs of hex digits to bytes, blanks and full stops ignored. -2 for an odd text length, -3 for a bad pair.
int HexTextToBytes(const std::string& text, ByteSequence& bytes);
// Upper-case hex digits; with `spaced` a blank after every second byte. An empty sequence leaves `text` as
// it was.
int BytesToHexText(const ByteSequence& bytes, std::string& text, bool spaced);

// Empties an existing folder (subfolders removed, read-only files too) or creates a missing one with its
// parents. -40 on failure. Folders have no hidden attribute here: `hidden` has no effect.
int ResetFolder(const std::string& folder, bool hidden);
