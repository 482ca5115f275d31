// The one checker that applies a formatter's row of field rules, and the choice of row by formatter code.
#include "net450/FieldRules.h"

#include "net450/FieldRuleTable.h"
#include "net450/TalkerFormatterTables.h"

#include <cstdlib>

namespace fieldrules {

namespace {

// True when each of the fields passed that are in the set is present (or, with !present, empty).
bool EachPresent(const FieldWalk& f, FieldSet fields, bool present)
{
    // Stops before the current field, so only fields already walked count and a later number in
    // the set has no effect. An empty set gives true for either value of present.
    for (int i = 1; i < f.index; ++i)
        if (fields.Holds(i) && f.Present(i) != present)
            return false;
    return true;
}

// The sentence conditions read the number stored so far, so they suit only fields that come after
// the one storing it.
bool Applies(const Rule& r, const FieldWalk& f, const SentenceId& id)
{
    switch (r.only.when) {
    case When::Ever:
        return true;
    case When::FirstSentence:
        return id.sentenceNumber == 1;
    case When::LaterSentence:
        return id.sentenceNumber != 1;
    case When::FieldReads:
        return f.Reads(r.only.field, r.only.text);
    case When::FieldDoesNotRead:
        return !f.Reads(r.only.field, r.only.text);
    }
    return true;
}

bool FormHolds(const Form& form, const FieldWalk& f, SentenceId& id)
{
    switch (form.kind) {
    case Kind::End:
    case Kind::Any:
        return true;
    case Kind::Test:
        return form.test(f);
    case Kind::Int:
        return IntIn(f, form.lo, form.hi);
    case Kind::Letter:
        return IsOneOf(f, form.letters);
    case Kind::Letters:
        return IsEachOf(f, form.letters);
    case Kind::Check:
        return form.check(f, id);
    }
    return false;
}

bool EmptyPasses(const Rule& r, const FieldWalk& f, const SentenceId& id)
{
    switch (r.empty) {
    case Empty::Passes:
        return true;
    case Empty::WithoutDeps:
        return EachPresent(f, r.deps, false);
    case Empty::IfSingle:
        return id.sentenceTotal == 1;
    case Empty::Fails:
    case Empty::Judged:
        break;
    }
    return false;
}

// Records a passing field's value in the sentence numbering; false for a number beyond the total.
bool StoreValue(Store store, const FieldWalk& f, SentenceId& id)
{
    const int value = store == Store::Nothing ? 0 : std::atoi(f.field);
    switch (store) {
    case Store::Nothing:
        break;
    case Store::Total:
        id.sentenceTotal = value;
        break;
    case Store::NumberOfTotal:
        // The total must have been stored by an earlier field. With a total of 2, number 3 fails
        // and the stored number stays as it was.
        if (value > id.sentenceTotal)
            return false;
        id.sentenceNumber = value;
        break;
    case Store::Number:
        id.sentenceNumber = value;
        break;
    case Store::Sequence:
        id.sequenceId = value;
        break;
    }
    return true;
}

bool RuleHolds(const Rule& r, const FieldWalk& f, SentenceId& id)
{
    // An empty field is settled here, before lengths, form and storing, so it leaves the numbering
    // untouched. Only Empty::Judged sends it on to the form.
    if (f.Empty() && r.empty != Empty::Judged)
        return EmptyPasses(r, f, id);
    if (f.length < r.minLength || f.length > r.maxLength || !FormHolds(r.form, f, id))
        return false;
    // With no exempt letter, unless is '\0', which no non-empty field starts with, so the
    // dependencies are then enforced for each value.
    if (r.needsDeps && !f.Empty() && f.field[0] != r.unless && !EachPresent(f, r.deps, true))
        return false;
    return StoreValue(r.store, f, id);
}

} // namespace

bool CheckFields(const FormatterRules& row, CStrTok& fields, SentenceId& id)
{
    FieldWalk f(fields);
    while (f.Next()) {
        for (const Rule& r : row.rules) {
            // A row with fewer than kMaxRules rules is padded with default ones, whose kind is
            // End; a full row ends with the array.
            if (r.form.kind == Kind::End)
                break;
            if (r.at.Holds(f.index) && Applies(r, f, id) && !RuleHolds(r, f, id))
                return false;
        }
    }
    // The index now serves as the field count. With a minimum of 6 and a step of 4, counts 6, 10
    // and 14 pass while 8 fails.
    if (f.index < row.minimum || (row.step > 0 && (f.index - row.minimum) % row.step != 0))
        return false;
    return row.finish == nullptr || row.finish(f, id);
}

} // namespace fieldrules

bool FieldChecker::operator()(CStrTok& fields, SentenceId& id) const
{
    // Dereferences the row, so a checker equal to nullptr must not be called.
    return fieldrules::CheckFields(*rules, fields, id);
}

FieldChecker DedicatedFieldChecker(int formatterCode)
{
    if (formatterCode < 1 || formatterCode > kFormatterCount)
        return nullptr;
    // Codes start at 1 and entries are six characters wide, with the formatter in the last three:
    // code 2 reads from offset 9.
    return fieldrules::FindFormatterRules(FormatterTable + (formatterCode - 1) * 6 + 3);
}
