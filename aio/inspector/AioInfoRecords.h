// The notices window's own copies of overlay features: what it lists, shows and searches, so that the
// grid and pages never hold SDK objects.
#pragma once

#include "engine/sdk/GdbObjectID.h"
#include "engine/sdk/SdkHolders.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sdk::gdb {
class IFeature;
class IAttribute;
class IClass;
class IFeatureDataset;
class IWorkspace;
} // namespace sdk::gdb

namespace ostrel::aio_info {

// Pseudo attribute: the feature's class name.
inline constexpr std::int32_t kAttrType = 191;

struct Attribute {
    std::int32_t code = 0;
    std::wstring name; // catalogue name, or the code in decimal
    std::wstring text; // the value as shown
    std::vector<std::uint32_t> blobs; // PICREP, TXTDSC, NTXTDS: the named files' places in the file store
    sdk::SDKAnyHandler value;         // as read; unsigned integers widened to tag 5, signed ones to tag 9
};

struct Feature {
    std::int32_t code = 0;
    std::wstring name; // class name, or the class code in decimal
    sdk::gdb::ObjectID objectId;
    std::vector<Attribute> attributes;
    std::vector<std::uint32_t> pictureBlobs, textBlobs, nationalTextBlobs;
    int nameAttributeIndex = -1;

    const Attribute* Find(std::int32_t attributeCode) const;
};

// A file that an attribute names, read from the overlay database.
struct AttributeBlob {
    std::int32_t kind = 0; // 1 picture, 2 text, 3 national-language text: of the attribute that read it first
    std::vector<std::uint8_t> data;
    std::wstring name;
};
inline constexpr std::int32_t kBlobPicture = 1, kBlobText = 2, kBlobNationalText = 3;

// The files of one listing, each name read once.
struct BlobStore {
    std::vector<AttributeBlob> blobs;
    std::map<std::wstring, std::uint32_t> indexByName;
    void Clear()
    {
        blobs.clear();
        indexByName.clear();
    }
};

// Reads every file named in the attribute's text into the store (once per name) and records their places in
// the attribute. Names the database lacks are skipped.
void LoadAttributeFiles(sdk::gdb::IWorkspace* workspace, Attribute* attribute, BlobStore* store);
// The feature's file places for PICREP, TXTDSC or NTXTDS; empty for other codes.
std::vector<std::uint32_t> FeatureFileIndices(const Feature& feature, std::int32_t code);

// The attributes shown, in display order.
const std::vector<std::int32_t>& ShownAttributeCodes();

// False when the feature's identifier, class, dataset, workspace or catalogue cannot be read. A feature
// whose attributes cannot be read comes back without attributes.
// With a store, the files its PICREP, TXTDSC and NTXTDS attributes name are read into it.
bool ReadFeature(sdk::gdb::IFeature* feature, Feature* out, BlobStore* files = nullptr);

// Fills the record's text and value from one attribute; enumerated codes and lists of codes show the names
// the attribute class lists for them. False (record untouched) when the value cannot be read.
bool FormatAttributeValue(sdk::gdb::IAttribute* attribute, sdk::gdb::IClass* attributeClass,
                          Attribute* record);

// The lines of a notice's text file: its bytes up to the first NUL but never its last byte, split at line
// feeds, each byte one character; a carriage return stays at the end of its line, a last piece after the
// final line feed is a line only when it is not empty.
std::vector<std::string> NoticeTextLines(const std::vector<std::uint8_t>& data);

// Notice order: by name (UTF-16 units, a prefix first) when both have one, else by class code.
bool NoticeOrderLess(const Feature& a, const Feature& b);

// Words of a cell or file list: split at blanks, commas and semicolons, empty words dropped.
std::vector<std::wstring> SplitNameList(const std::wstring& text);

// Dataset property readers: 0, or kWrongArgument without a dataset, the read's own failure, or
// kCannotPerform for a value that is no number.
std::int32_t ReadDatasetInt(sdk::gdb::IFeatureDataset* dataset, std::int32_t property, std::int32_t* out);
std::int32_t ReadDatasetWord(sdk::gdb::IFeatureDataset* dataset, std::int32_t property, std::uint16_t* out);
std::int32_t ReadDatasetTime(sdk::gdb::IFeatureDataset* dataset, std::int32_t property, std::int64_t* out);

} // namespace ostrel::aio_info
