// The few field rules the table cannot hold as forms, referenced from their rows.
#pragma once

#include "net450/FieldWalk.h"

namespace fieldrules {

// Transducer types of XDR; each has its own unit.
inline constexpr char kXdrTypes[] = "ABCDFGHILNPRSTUV";

// Checks of the current field.
bool IsZoneHours(const FieldWalk& f, SentenceId& id);
bool IsXdrValue(const FieldWalk& f, SentenceId& id);
bool IsXdrUnit(const FieldWalk& f, SentenceId& id);
bool IsAbkAddressed(const FieldWalk& f, SentenceId& id);
bool IsAbkSequence(const FieldWalk& f, SentenceId& id);
bool IsValueInUnitRange(const FieldWalk& f, SentenceId& id);
bool IsHexTotal(const FieldWalk& f, SentenceId& id);
bool IsHexNumber(const FieldWalk& f, SentenceId& id);
bool IsTranslationCode(const FieldWalk& f, SentenceId& id);
bool IsNavtexId(const FieldWalk& f, SentenceId& id);

// Checks of the whole sentence.
bool IsGnsFixConsistent(const FieldWalk& f, const SentenceId& id);
bool IsLastFillBits(const FieldWalk& f, const SentenceId& id);
bool AreAlertEntriesComplete(const FieldWalk& f, const SentenceId& id);

} // namespace fieldrules
