// Field definitions of an ISO/IEC 8211 file: what the data descriptive record says about each field tag
// (field controls, name, subfield labels and their formats). Shared by the reader and the writer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iso8211 {

inline constexpr char kUnitTerminator = 0x1F;
inline constexpr char kFieldTerminator = 0x1E;

// How a subfield is encoded.
enum class FormatKind {
    Text,     // A, C: characters
    Integer,  // I: decimal digits
    Real,     // R, S: decimal number as text
    Bits,     // B(n): a bit string of n bits
    Unsigned, // b1w / B1w: unsigned binary integer of w bytes
    Signed,   // b2w / B2w: two's complement binary integer of w bytes
    Float,    // b4w / B4w: IEEE floating point of w (4 or 8) bytes
};

struct SubfieldFormat {
    FormatKind kind = FormatKind::Text;
    // Bytes of a fixed-width subfield; 0 for a variable-length one, which ends at a unit terminator.
    int width = 0;
    int bits = 0;           // for Bits: the declared number of bits
    bool bigEndian = false; // binary forms written with a capital B
};

struct SubfieldDefn {
    std::string name;
    SubfieldFormat format;
};

// Field controls: data structure code and data type code.
enum class DataStructure { Elementary = 0, Vector = 1, Array = 2, Concatenated = 3 };
enum class DataType {
    CharacterString = 0,
    ImplicitPoint = 1,
    ExplicitPoint = 2,
    ExplicitPointScaled = 3,
    CharacterMode = 4,
    BitString = 5,
    Mixed = 6,
};

struct FieldDefn {
    std::string tag;
    std::string name;
    DataStructure structure = DataStructure::Elementary;
    DataType type = DataType::CharacterString;
    std::string escape = "   ";  // truncated escape sequence of the field controls (lexical level)
    std::string arrayDescriptor; // subfield labels, "!"-separated; a "*" starts the repeating group
    std::string formatControls;  // e.g. "(A(2),I(10),3A)"

    // Parsed from the two texts above. An elementary field with a format and no labels gets one
    // subfield with an empty name.
    std::vector<SubfieldDefn> subfields;
    std::size_t repeatStart = 0; // index of the first subfield of the repeating group; == size when none

    bool repeating() const { return repeatStart < subfields.size(); }
    // Variable-length text is two bytes a character (UCS-2, little-endian) in this field.
    bool wide() const { return escape == "%/A"; }
    // Index of the subfield of this name, or -1.
    int indexOf(std::string_view subfield) const;

    // Fills subfields/repeatStart from arrayDescriptor and formatControls. False with a message when the
    // format controls cannot be read or do not match the labels.
    bool parse(std::string* error);

    // A vector field (or a repeating one, with `repeating` true) from its subfields in order, each given as
    // a label and its format ("A(2)", "I(10)", "A", "R", "b12", "B(40)"). Returns nothing with a message
    // when a format is not understood.
    static std::optional<FieldDefn> make(std::string tag, std::string name,
                                         const std::vector<std::pair<std::string, std::string>>& subfields,
                                         bool repeating, DataType type, std::string* error);
    // An elementary field: the file control field "0000" (no format; its array descriptor lists tag pairs)
    // or a record identifier such as "0001" with format "(b12)".
    static std::optional<FieldDefn> makeElementary(std::string tag, std::string name, DataType type,
                                                   std::string arrayDescriptor, std::string formatControls,
                                                   std::string* error);
};

// Parses format controls into one format per subfield, expanding repeat counts and groups.
// Gives nothing with a message on a malformed text or one that expands beyond `maxCount` formats.
std::optional<std::vector<SubfieldFormat>> ParseFormatControls(std::string_view text, std::size_t maxCount,
                                                               std::string* error);

// The format controls text of one format ("A", "A(3)", "b12", "B(40)").
std::string FormatText(const SubfieldFormat& format);

} // namespace iso8211
