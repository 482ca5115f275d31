// The fields of a received sentence for the parsers that check every field before storing anything.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Checks the frame common to those parsers (length within [minLength, 77], no reserved characters after
// the start character) and splits the fields after the address field at commas, empty fields kept.
bool ReadSentenceFields(const char* sentence, std::size_t minLength, std::vector<std::string>& out);

// Exactly one character, one of `letters`.
bool OneLetterOf(const std::string& field, const char* letters);
