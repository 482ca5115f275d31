// System texts and values: error texts, variant dereference, registry strings.
#pragma once

#include "platform/com/Variant.h"

#include <string>

// The system's message text for an errno-style code, with every "\n" removed; "Unknown" when the
// system has no text for the code.
void SystemErrorText(const int& code, std::string& text);

// Follows a chain of variants that refer to variants (VT_VARIANT, VT_VARIANT | VT_BYREF) and returns
// the innermost one. Stops at a null reference and at a reference back into the chain; null for null.
Variant* DerefVariant(Variant* v);
const Variant* DerefVariant(const Variant* v);

// The string value `valueName` (empty: the key's default value) of the key `keyPath` below
// HKEY_LOCAL_MACHINE, opened without creating it. A missing key or value gives an empty text. A value
// that is not a string also gives an empty text and sets *wrongType (when given) instead of raising,
// so that no caller can be ended by a damaged registry entry.
void ReadRegistryString(std::string& text, const std::string& keyPath, const std::string& valueName,
                        bool* wrongType = nullptr);
