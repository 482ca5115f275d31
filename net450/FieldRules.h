// Dedicated field checkers of the formatters that have one.
#pragma once

#include "common/StrTok.h"
#include "net450/SentenceValidator.h"

#include <cstddef>

namespace fieldrules {
struct FormatterRules;
}

// A formatter's row of field rules, called like a function on the tokenizer positioned after the address
// field; equal to nullptr for formatters checked by field count only.
class FieldChecker {
public:
    FieldChecker(const fieldrules::FormatterRules* row = nullptr) : rules(row) {}
    bool operator()(CStrTok& fields, SentenceId& id) const;
    bool operator==(std::nullptr_t) const { return rules == nullptr; }

private:
    const fieldrules::FormatterRules* rules;
};

// The dedicated checker of a formatter code; null for formatters checked by field count only.
FieldChecker DedicatedFieldChecker(int formatterCode);
