// Talker and formatter codes: positions (from 1) of a sentence's talker and formatter in fixed tables.
#pragma once

constexpr int kTalkerCount = 65;
constexpr int kFormatterCount = 114;
// Codes given by the validator to sentences the tables cannot name.
constexpr int kQueryCode = 777;
constexpr int kProprietaryCode = 888;

// "?AG?AP?AI...?ZV?WI": '?' and two characters per entry.
extern const char TalkerTable[];
// "$??AAM$??ABK!??ABM...$??ARC$??NSR": start character, "??" and three characters per entry.
extern const char FormatterTable[];

// Code 1..65 of a two-character talker; 0 when it is not in the table.
int TalkerCode(char a, char b);
// Code 1..114 of a sentence's start character ('$' or '!') and its three formatter characters; 0 when the
// pair is not in the table (a formatter is found only with the start character listed for it).
int FormatterCode(char start, const char* formatter);

// Formatters of which a receive queue keeps only the newest waiting sentence per talker.
bool IsReplaceableFormatter(int code);
// Data category 0..9 of a formatter code (8: proprietary).
int FormatterCategory(int code);
// "60001".."60016" for the group ports, "99999" for 999, "00000" for any other port.
const char* TransmissionGroupPortText(int port);
