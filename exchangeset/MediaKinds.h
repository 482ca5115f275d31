// Tests of what a folder holds, and the switch between the standard and the simple S-57 verifier.
#pragma once

#include <string>

class S63Manager;

// An AIO exchange set: SERIAL.AIO and CATALOG.031 in the folder or its ENC_ROOT, or AIO-named files and no
// signature files among the first 51 files of its ENC_ROOT (or of the folder itself).
bool IsAIOSource(const S63Manager* manager, const std::string& folder);

// Source tests on folder names alone.
bool IsS63Source(const S63Manager* manager, const std::string& folder);
bool IsMultiMediaSource(const S63Manager* manager, const std::string& folder);
bool IsChartStickSource(const S63Manager* manager, const std::string& folder);
bool IsNautiskSource(const S63Manager* manager, const std::string& folder);
bool IsChartCoSource(const S63Manager* manager, const std::string& folder);
bool IsS57Source(const S63Manager* manager, const std::string& folder, bool aioMode);

// A chart-engine program registered under "SOFTWARE\C-Map\CM93v3" (value "Verifier" or "Converter"), a path
// of this machine (relative values lie under the program folder); empty when unset.
std::string RegisteredEngineProgram(const char* value);

// The verifier program registered under "SOFTWARE\C-Map\CM93v3" value "Verifier" exists and is the small,
// simple one.
bool IsSimpleVerifierActive(const S63Manager* manager);
// S63SYS/simple.dat exists under the program folder.
bool SimpleVerificationRequested(const S63Manager* manager);
// "S573Ver.exe.standard" lies beside the registered verifier.
bool StandardVerifierSaved(const S63Manager* manager);
// Puts the simple verifier in place of the registered one (on) or the saved standard one back (off).
bool SetSimpleVerification(S63Manager* manager, bool on);
