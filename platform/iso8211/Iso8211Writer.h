// Writes ISO/IEC 8211 files: a data descriptive record made from field definitions, then data records
// built field by field with subfield values by label. The file is assembled in memory and saved aside
// and renamed, so a reader never sees half a file.
#pragma once

#include "platform/iso8211/Iso8211Defn.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace iso8211 {

// Values of one field of a data record under construction. Subfields not set get their defaults when the
// record is written: empty for variable-length subfields, blanks for A(n), zeros for I(n), R(n) and the
// binary forms.
class FieldValues {
public:
    explicit FieldValues(std::string tag) : tag_(std::move(tag)) {}
    const std::string& tag() const { return tag_; }

    // Values of the subfields before the repeating group, or of the current repeat of the group (see
    // addRepeat). A text is written as it stands into character subfields (cut or blank-padded to a fixed
    // width); an integer or number is converted to the subfield's format; bytes fill a bit string.
    FieldValues& set(std::string_view subfield, std::string_view text);
    FieldValues& set(std::string_view subfield, const char* text)
    {
        return set(subfield, std::string_view(text));
    }
    FieldValues& set(std::string_view subfield, std::int64_t value);
    FieldValues& set(std::string_view subfield, int value) { return set(subfield, std::int64_t(value)); }
    FieldValues& set(std::string_view subfield, double value);
    FieldValues& setBytes(std::string_view subfield, std::string_view bytes);
    // Starts a new repeat of the repeating group; later set() calls on the group's subfields go there.
    FieldValues& addRepeat();
    // The field's data given whole (without the field terminator, which is added); subfield values are
    // then ignored.
    FieldValues& setRaw(std::string_view data);

    struct Item {
        enum class Kind { Text, Integer, Real, Bytes } kind = Kind::Text;
        std::string text; // text or bytes
        std::int64_t integer = 0;
        double real = 0;
    };

private:
    friend class Writer;
    std::string tag_;
    bool raw_ = false;
    std::string rawData_;
    FieldValues& put(std::string_view subfield, Item item);
    // Values set before the first addRepeat(), then one map per repeat.
    std::map<std::string, Item, std::less<>> fixed_;
    std::vector<std::map<std::string, Item, std::less<>>> repeats_;
};

// One data record under construction: its fields in order.
class RecordValues {
public:
    // Appends a field of this tag and returns it for its values.
    FieldValues& add(std::string tag);
    const std::vector<FieldValues>& fields() const { return fields_; }

private:
    std::vector<FieldValues> fields_;
};

class Writer {
public:
    // Leader of the data descriptive record; the defaults are the usual ones (interchange level 3,
    // inline code extension E, version 1, extended character set " ! ").
    struct Options {
        char interchangeLevel = '3';
        char inlineCodeExtension = 'E';
        char version = '1';
        char applicationIndicator = ' ';
        std::string extendedCharacterSet = " ! ";
    };

    explicit Writer(std::vector<FieldDefn> defns) : Writer(std::move(defns), Options()) {}
    Writer(std::vector<FieldDefn> defns, Options options);

    // Encodes and appends a data record. False with error() set when a field has no definition, a value
    // does not suit its subfield's format or does not fit, or the record is too long.
    bool addRecord(const RecordValues& record);

    // The file so far: the data descriptive record and every record added.
    const std::string& bytes() const { return bytes_; }
    // Writes bytes() to `path` aside and renames it over the file. False with error() set on failure.
    bool save(const QString& path);

    // False with error() set when the definitions could not be written (then nothing can be added).
    bool ok() const { return ddrOk_; }
    // Why the last call failed.
    const std::string& error() const { return error_; }

private:
    bool encodeField(const FieldValues& values, const FieldDefn& defn, std::string& out);
    bool encodeValue(const SubfieldDefn& s, const FieldValues::Item* item, bool wide, std::string& out);
    bool fail(std::string message);

    std::vector<FieldDefn> defns_;
    std::string bytes_;
    std::string error_;
    bool ddrOk_ = false;
};

} // namespace iso8211
