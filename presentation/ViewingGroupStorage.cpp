// The viewing-group tree's ini storage of the states.
#include "chartengine/MapViewingGroup.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "presentation/WholeNumberText.h"

#include <exception>
#include <optional>

namespace {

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
