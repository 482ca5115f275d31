/*
 * Builds the three field definitions of a catalogue file by passing tags, labels and format texts
 * to the FieldDefn factories, which parse them; the caller gets all three or none.
 */
#include "platform/iso8211/CatalogueDefns.h"

namespace iso8211 {

std::vector<FieldDefn> CatalogueFieldDefns(std::string* error)
{
    // Empty format controls parse to no subfields, so the tag pair text stays in the array
    // descriptor and is not split into labels.
    auto control = FieldDefn::makeElementary("0000", "", DataType::CharacterString, "0001CATD", "", error);
    auto identifier = FieldDefn::makeElementary("0001", "ISO 8211 Record Identifier", DataType::BitString, "",
                                                "(b12)", error);
    auto directory = FieldDefn::make("CATD", "Catalog Directory field",
                                     {{"RCNM", "A(2)"},
                                      {"RCID", "I(10)"},
                                      {"FILE", "A"},
                                      {"LFIL", "A"},
                                      {"VOLM", "A"},
                                      {"IMPL", "A(3)"},
                                      {"SLAT", "R"},
                                      {"WLON", "R"},
                                      {"NLAT", "R"},
                                      {"ELON", "R"},
                                      {"CRCS", "A"},
                                      {"COMT", "A"}},
                                     false, DataType::Mixed, error);
    // The later factory calls run even when an earlier one fails, so *error holds the message of
    // the last failure.
    if (!control || !identifier || !directory)
        return {};
    return {*control, *identifier, *directory};
}

} // namespace iso8211
