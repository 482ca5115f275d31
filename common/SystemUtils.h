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
