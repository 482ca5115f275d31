// The viewing-group tree outside the program: ini storage of the states, the engine's viewing-group object
// and the text-group mask.
#include "chartengine/MapViewingGroup.h"

#include "engine/IGeoViewingGroups.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "presentation/WholeNumberText.h"

#include <exception>
#include <optional>

namespace {

struct TextGroupBit {
    std::int32_t number;
    std::uint32_t bit;
};

const TextGroupBit kTextGroupBits[] = {
    {1100, 0x2},  {1211, 0x4},   {1230, 0x8},   {1220, 0x10},  {1231, 0x20},  {1232, 0x40},
    {1212, 0x80}, {1233, 0x100}, {1234, 0x200}, {1213, 0x400}, {1235, 0x800},
};

bool IsTextGroup(std::int32_t number)
{
    return number >= 1000 && number <= 1999;
}

bool IsEngineGroup(std::int32_t number)
{
    return number >= 10000 && number % 100 != 0;
}

// A whole number in decimal, or in hexadecimal after "0x"; nothing for any other text.
std::optional<std::int64_t> DecimalOrHexNumber(std::string_view text)
{
    const std::optional<WholeNumberText> n = ReadWholeNumberText(text);
    if (!n)
        return std::nullopt;
    const auto signedValue = static_cast<std::int64_t>(n->magnitude);
    return n->negative ? -signedValue : signedValue;
}

} // namespace

bool TMapViewingGroup::LoadFromIni(const QString& fileName, const std::string& section,
                                   const IniDocument* ini)
{
    if (!selectable)
        return true; // neither this node nor anything below it is stored, and no file is opened
    std::optional<IniDocument> own;
    if (!ini) {
        IniLoad status = IniLoad::Ok;
        ini = &own.emplace(LoadIniDocument(fileName, &status));
        if (status == IniLoad::Failed)
            return false;
    }
    if (const std::string* raw = ini->FindValue(section, std::to_string(number))) {
        if (const std::optional<std::int64_t> value = DecimalOrHexNumber(IniFile::CleanValue(*raw)))
            on = *value != 0 ? 1 : 0;
    }
    for (TMapViewingGroup& child : children) {
        if (!child.LoadFromIni(fileName, section, ini))
            return false;
    }
    return true;
}

bool TMapViewingGroup::SaveToIni(const QString& fileName, const std::string& section, IniDocument* ini) const
{
    if (!selectable)
        return true;
    if (!ini)
        return EditIniFile(fileName, [&](IniDocument& doc) { return SaveToIni(fileName, section, &doc); });
    try {
        ini->SetValue(section, std::to_string(number), on ? "1" : "0");
    } catch (const std::exception&) {
        return false;
    }
    for (const TMapViewingGroup& child : children) {
        if (!child.SaveToIni(fileName, section, ini))
            return false;
    }
    return true;
}

HRESULT TMapViewingGroup::ApplyToEngine(IGeoViewingGroups* filter) const
{
    if (!filter)
        return E_INVALIDARG;
    try {
        return ApplyNode(filter);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TMapViewingGroup::ApplyNode(IGeoViewingGroups* filter) const
{
    HRESULT status = S_OK;
    if (IsEngineGroup(number)) {
        status = filter->Switch(on ? 1 : 0, number, kViewingGroupSingle);
        if (status < 0)
            return status;
    }
    for (const TMapViewingGroup& child : children) {
        status = child.ApplyNode(filter);
        if (status < 0)
            return status;
    }
    return status;
}

std::uint32_t TMapViewingGroup::TextGroupMask() const
{
    if (number != 0)
        return 0;
    std::uint32_t mask = 0;
    for (const TMapViewingGroup& child : children) {
        if (IsTextGroup(child.number))
            mask = child.CollectTextGroupBits(mask);
    }
    return mask | 0x1;
}

std::uint32_t TMapViewingGroup::CollectTextGroupBits(std::uint32_t mask) const
{
    if (on) {
        for (const TextGroupBit& entry : kTextGroupBits) {
            if (entry.number == number)
                mask |= entry.bit;
        }
    }
    for (const TMapViewingGroup& child : children) {
        if (IsTextGroup(child.number))
            mask = child.CollectTextGroupBits(mask);
    }
    return mask;
}
