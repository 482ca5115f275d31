// Reads ISO/IEC 8211 files (S-57 catalogues and cells): the data descriptive record first, then the data
// records one after the other, each field with its subfield values by label. Every length and position
// in the file is checked against the bytes present; a damaged file gives an error message, never a read
// outside the data.
#pragma once

#include "platform/iso8211/Iso8211Defn.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iso8211 {

// One subfield value as it stands in the field.
class Value {
public:
    Value() = default;
    Value(const SubfieldDefn* defn, std::string_view raw, bool wide) : defn_(defn), raw_(raw), wide_(wide) {}

    const SubfieldDefn* definition() const { return defn_; }
    FormatKind kind() const { return defn_ ? defn_->format.kind : FormatKind::Text; }
    // The bytes of the value without its unit terminator.
    std::string_view raw() const { return raw_; }
    bool empty() const { return raw_.empty(); }

    // Text of a character subfield (A, I, R) as it stands (8-bit text is not converted); UCS-2 text of a
    // wide field is converted to UTF-8. A binary integer or float gives its decimal text, a bit string nothing.
    std::optional<std::string> text() const;
    // An integer: binary integers as they are, character subfields when they hold a whole decimal number
    // (blanks around it allowed), floats when they hold a whole number. Nothing otherwise (also when empty).
    std::optional<std::int64_t> integer() const;
    // A number: binary values, or character subfields holding a decimal number. Nothing otherwise.
    std::optional<double> real() const;

private:
    const SubfieldDefn* defn_ = nullptr;
    std::string_view raw_;
    bool wide_ = false;
};

// One field of a data record. Refers into its record's bytes and definitions: keep the Record alive while
// using it.
class Field {
public:
    const std::string& tag() const { return tag_; }
    // The definition from the data descriptive record, or null when the file defines no field of this tag.
    const FieldDefn* definition() const { return defn_; }
    // The field's bytes without its field terminator.
    std::string_view data() const { return data_; }
    // Subfield values could not be taken from the data (the data does not fit the format); values() is
    // then empty and error() says why. A field without definition has no values and no error.
    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Number of times the repeating group occurs (0 when the data is empty); 1 for a field without one.
    int repeatCount() const { return repeatCount_; }
    // All values in order: the subfields before the repeating group, then each repeat of the group.
    const std::vector<Value>& values() const { return values_; }
    // The value of the named subfield; `repeat` counts repeats of the repeating group (ignored for
    // subfields outside it). Null when there is no such subfield or repeat.
    const Value* value(std::string_view subfield, int repeat = 0) const;

    std::optional<std::string> text(std::string_view subfield, int repeat = 0) const;
    std::optional<std::int64_t> integer(std::string_view subfield, int repeat = 0) const;
    std::optional<double> real(std::string_view subfield, int repeat = 0) const;
    std::optional<std::string_view> bytes(std::string_view subfield, int repeat = 0) const;

private:
    friend class Reader;
    std::string tag_;
    const FieldDefn* defn_ = nullptr;
    std::string_view data_;
    std::string error_;
    int repeatCount_ = 0;
    std::vector<Value> values_;
};

// One data record with its fields in file order.
class Record {
public:
    const std::vector<Field>& fields() const { return fields_; }
    // The `occurrence`-th field of this tag (0 = first), or null.
    const Field* field(std::string_view tag, int occurrence = 0) const;
    // The record's bytes as read (leader, directory and field area).
    std::string_view bytes() const { return bytes_; }

private:
    friend class Reader;
    // The whole file's bytes, shared by the records read from it (a record is not copied out of it).
    std::shared_ptr<const std::string> buffer_;
    std::string_view bytes_;
    std::shared_ptr<const std::vector<FieldDefn>> defns_; // keeps the fields' definitions alive
    std::vector<Field> fields_;
};

// Interchange details of the data descriptive record's leader.
struct DdrLeader {
    char interchangeLevel = '3';
    char leaderId = 'L';
    char inlineCodeExtension = 'E';
    char version = '1';
    char applicationIndicator = ' ';
    int fieldControlLength = 9;
    std::string extendedCharacterSet = " ! ";
    int sizeFieldLength = 3;
    int sizeFieldPosition = 4;
    int sizeFieldTag = 4;
};

class Reader {
public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Reads the file and its data descriptive record. False with error() set when the file is missing,
    // unreadable or its data descriptive record is damaged.
    bool open(const QString& path);
    // The same on bytes already in memory.
    bool openBytes(std::string bytes);

    // Reads the next data record into `record`. False at the end of the file (error() empty) or on a
    // damaged record (error() set; reading stops there).
    bool next(Record& record);

    const std::string& error() const { return error_; }
    const DdrLeader& leader() const { return leader_; }
    const std::vector<FieldDefn>& fieldDefns() const { return *defns_; }
    // The definition of a tag, or null.
    const FieldDefn* fieldDefn(std::string_view tag) const;

private:
    bool fail(std::string message);
    bool readDdr();
    bool readDirectory(std::string_view rec, std::size_t base, std::size_t areaSize, int sizeLen, int sizePos,
                       int sizeTag);
    void parseValues(Field& field) const;
    void makeRecord(Record& record, std::string_view recordBytes, std::size_t base) const;

    struct Entry {
        std::string tag;
        std::size_t length = 0;
        std::size_t position = 0;
    };

    std::shared_ptr<const std::string> file_;
    std::string_view bytes_; // of file_
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
    DdrLeader leader_;
    std::shared_ptr<std::vector<FieldDefn>> defns_ = std::make_shared<std::vector<FieldDefn>>();
    std::vector<Entry> entries_; // directory of the record being read
    // After a record whose leader says 'R', every further record is a field area of this size laid out
    // by the same directory.
    bool reuse_ = false;
    std::size_t reuseAreaSize_ = 0;
};

} // namespace iso8211
