// The field rules as data: one row per formatter, read by the one checker in FieldRules.cpp.
#pragma once

#include "net450/FieldWalk.h"

#include <climits>

namespace fieldrules {

// A check the forms cannot express, on the current field; may fill the sentence numbering.
using FieldCheck = bool (*)(const FieldWalk& f, SentenceId& id);
// A check of the whole sentence once its fields are walked.
using SentenceCheck = bool (*)(const FieldWalk& f, const SentenceId& id);

// A kind of field that needs no limits, from FieldWalk.h.
using FieldTest = bool (*)(const FieldWalk& f);

enum class Kind : unsigned char {
    End,     // no rule: ends a row's rules
    Any,     // any text
    Test,    // passes test
    Int,     // an integer in lo..hi, '-' allowed
    Letter,  // one character of letters
    Letters, // each character one of letters
    Check,   // a named check
};

// What a non-empty field holds: a kind from FieldWalk.h, or one with limits made below.
struct Form {
    constexpr Form() = default;
    constexpr Form(FieldTest t) : kind(Kind::Test), test(t) {}
    constexpr Form(Kind k) : kind(k) {}

    Kind kind = Kind::End;
    FieldTest test = nullptr;
    int lo = INT_MIN;
    int hi = INT_MAX;
    const char* letters = nullptr;
    FieldCheck check = nullptr;
};

inline constexpr Form Any{Kind::Any};
inline constexpr char kDigits[] = "0123456789";
inline constexpr char kCounts[] = "123456789";

constexpr Form Int(int lo = INT_MIN, int hi = INT_MAX)
{
    Form form(Kind::Int);
    form.lo = lo;
    form.hi = hi;
    return form;
}

constexpr Form Letter(const char* letters)
{
    Form form(Kind::Letter);
    form.letters = letters;
    return form;
}

constexpr Form Letters(const char* letters)
{
    Form form(Kind::Letters);
    form.letters = letters;
    return form;
}

constexpr Form Named(FieldCheck check)
{
    Form form(Kind::Check);
    form.check = check;
    return form;
}

// The fields a rule is for: some of fields 1..31, and every `every` field from `from` on.
struct FieldSet {
    constexpr FieldSet() = default;
    constexpr FieldSet(int field) : mask(1u << field) {}
    constexpr bool Holds(int i) const
    {
        return (i < 32 && ((mask >> i) & 1u) != 0) || (every > 0 && i >= from && (i - from) % every == 0);
    }
    unsigned mask = 0;
    int from = 0;
    int every = 0;
};

template <typename... Fields> constexpr FieldSet At(Fields... fields)
{
    FieldSet set;
    set.mask = ((1u << fields) | ...);
    return set;
}

constexpr FieldSet Every(int from, int every)
{
    FieldSet set;
    set.from = from;
    set.every = every;
    return set;
}

constexpr FieldSet From(int from)
{
    return Every(from, 1);
}

// What an empty field gets.
enum class Empty : unsigned char {
    Passes,
    Fails,
    WithoutDeps, // passes while the fields in deps are all empty (a unit whose value is missing)
    IfSingle,    // passes in a message of one sentence
    Judged,      // the form judges it like any other
};

// Where a passing field's value goes in the sentence numbering.
enum class Store : unsigned char { Nothing, Total, Number, NumberOfTotal, Sequence };

// When a rule applies.
enum class When : unsigned char { Ever, FirstSentence, LaterSentence, FieldReads, FieldDoesNotRead };

struct Condition {
    When when = When::Ever;
    int field = 0; // for FieldReads and FieldDoesNotRead
    const char* text = nullptr;
};

struct Rule {
    FieldSet at{};
    Form form;
    Empty empty = Empty::Passes;
    int minLength = 0;
    int maxLength = INT_MAX;
    FieldSet deps{};        // earlier fields this one goes with
    bool needsDeps = false; // a value needs all of deps present, unless it is the letter `unless`
    char unless = '\0';
    Condition only{};
    Store store = Store::Nothing;

    // A copy with change applied; defined first so the modifiers below are constant expressions.
    template <typename Change> constexpr Rule With(Change change) const
    {
        Rule r = *this;
        change(r);
        return r;
    }
    constexpr Rule Length(int n) const { return Length(n, n); }
    constexpr Rule Length(int lo, int hi) const
    {
        return With([=](Rule& r) {
            r.minLength = lo;
            r.maxLength = hi;
        });
    }
    constexpr Rule MaxLength(int n) const { return Length(0, n); }
    constexpr Rule Needs(FieldSet fields, char exempt = '\0') const
    {
        return With([=](Rule& r) {
            r.deps = fields;
            r.needsDeps = true;
            r.unless = exempt;
        });
    }
    // Empty exactly when the fields it goes with are.
    constexpr Rule PairedWith(FieldSet fields) const
    {
        return Needs(fields).With([](Rule& r) { r.empty = Empty::WithoutDeps; });
    }
    // Applies only in the first sentence of a message, or only in the later ones.
    constexpr Rule OnFirst() const { return OnlyIf({When::FirstSentence}); }
    constexpr Rule OnLater() const { return OnlyIf({When::LaterSentence}); }
    // Applies only while an earlier field reads, or does not read, text.
    constexpr Rule IfField(int field, const char* text) const
    {
        return OnlyIf({When::FieldReads, field, text});
    }
    constexpr Rule UnlessField(int field, const char* text) const
    {
        return OnlyIf({When::FieldDoesNotRead, field, text});
    }
    constexpr Rule OnlyIf(Condition c) const
    {
        return With([=](Rule& r) { r.only = c; });
    }
    constexpr Rule Required() const
    {
        return With([](Rule& r) { r.empty = Empty::Fails; });
    }
    constexpr Rule Stores(Store s) const
    {
        return With([=](Rule& r) { r.store = s; });
    }
};

// An empty field passes; a non-empty one must hold form.
constexpr Rule Opt(FieldSet at, Form form)
{
    return {at, form};
}

// The field must be non-empty and hold form.
constexpr Rule Req(FieldSet at, Form form)
{
    return {at, form, Empty::Fails};
}

constexpr Rule OneOf(FieldSet at, const char* letters)
{
    return Req(at, Letter(letters));
}

// The unit letter of a value: empty while the value is.
constexpr Rule Unit(FieldSet at, const char* letters, FieldSet value)
{
    return Opt(at, Letter(letters)).With([=](Rule& r) {
        r.empty = Empty::WithoutDeps;
        r.deps = value;
    });
}

constexpr Rule MustBeEmpty(FieldSet at)
{
    return Opt(at, Any).MaxLength(0);
}

// A named check that judges an empty field too.
constexpr Rule Judged(FieldSet at, FieldCheck check)
{
    return {at, Named(check), Empty::Judged};
}

constexpr Rule Total(FieldSet at, Form form)
{
    return Req(at, form).Stores(Store::Total);
}

// The sentence number, never beyond the total.
constexpr Rule Number(FieldSet at, Form form)
{
    return Req(at, form).Stores(Store::NumberOfTotal);
}

// The sequential message identifier: left empty only in a message of one sentence.
constexpr Rule Sequence(FieldSet at, Form form)
{
    return Opt(at, form).Stores(Store::Sequence).With([](Rule& r) { r.empty = Empty::IfSingle; });
}

inline constexpr int kMaxRules = 16;

// The row of a formatter: at least `minimum` fields after the address field (and then whole groups of
// `step`), the rules of its fields, and a check of the whole sentence.
struct FormatterRules {
    const char* formatters; // one, or several sharing the row: "VDM/VDO"
    int minimum;
    Rule rules[kMaxRules];
    int step = 0;
    SentenceCheck finish = nullptr;
};

// The row of a three-character formatter; null when it has none.
const FormatterRules* FindFormatterRules(const char* formatter);

// Walks the fields and applies the row.
bool CheckFields(const FormatterRules& row, CStrTok& fields, SentenceId& id);

} // namespace fieldrules
