// The notices window's own copies of overlay features: what it lists, shows and searches, so that the
// grid and pages never hold SDK objects.
#pragma once

#include "platform/chartsdk/GdbObjectID.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdk::gdb {
class IFeature;
class IAttribute;
class IClass;
class IFeatureDataset;
} // namespace sdk::gdb

namespace ostrel::aio_info {

// Pseudo attribute: the feature's class name.
inline constexpr std::int32_t kAttrType = 191;

struct Attribute {
    std::int32_t code = 0;
    std::wstring name; // catalogue name, or the code in decimal
    std::wstring text; // the value as shown
};

struct Feature {
    std::int32_t code = 0;
    std::wstring name; // class name, or the class code in decimal
    sdk::gdb::ObjectID objectId;
    std::vector<Attribute> attributes;
    int nameAttributeIndex = -1;

    const Attribute* Find(std::int32_t attributeCode) const;
};

// The attributes shown, in display order.
const std::vector<std::int32_t>& ShownAttributeCodes();

// False when the feature's identifier, class, dataset, workspace or catalogue cannot be read. A feature
// whose attributes cannot be read comes back without attributes.
bool ReadFeature(sdk::gdb::IFeature* feature, Feature* out);

// The display text of one attribute value; false when the value cannot be read.
bool FormatAttributeValue(sdk::gdb::IAttribute* attribute, sdk::gdb::IClass* attributeClass,
                          std::wstring* text);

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
