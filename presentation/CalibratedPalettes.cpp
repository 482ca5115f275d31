// Writing the palette files.
#include "presentation/CalibratedPalettes.h"

#include "chartengine/MapManager.h"

#include "platform/chartengine/IGeoColorTable.h"
#include "platform/chartengine/IGeoPresentationLibraryInfo.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/IniDocument.h"

#include <QDir>

HRESULT WriteCalibratedPalettes(const QString& file, const QString& colorFolder,
                                const std::vector<TMapSymbolization>& libraries, bool /*calibrated*/)
{
    if (file.isEmpty() || colorFolder.isEmpty() || libraries.empty())
        return E_INVALIDARG;
    IniDocument doc;
    for (const TMapSymbolization& entry : libraries) {
        const RefPtr<IGeoPresentationLibraryInfo> info = entry.library.As<IGeoPresentationLibraryInfo>();
        const RefPtr<IGeoColorTable> table = entry.library.As<IGeoColorTable>();
        std::u16string name;
        std::int32_t count = 0;
        if (!info || !table || FAILED(info->GetName(&name)) || FAILED(table->GetColorCount(&count)) ||
            count <= 0)
            continue;
        const std::string section = ToCp1252(QString::fromStdU16String(name));
        if (doc.FindSection(section))
            continue;
        doc.SetValue(section, "Colors", std::to_string(count));
        for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
            std::vector<tagCMColorEntry> colours(static_cast<std::size_t>(count));
            if (FAILED(table->GetColors(scheme, count, colours.data())))
                continue;
            std::string list;
            for (const tagCMColorEntry& c : colours)
                list += "RGB(" + std::to_string(c.color & 0xFF) + "," +
                        std::to_string((c.color >> 8) & 0xFF) + "," + std::to_string((c.color >> 16) & 0xFF) +
                        ");";
            doc.SetValue(section, kColorSchemeNames[scheme], list);
        }
    }
    if (!QDir().mkpath(colorFolder))
        return E_FAIL;
    return WriteFileAtomically(file, doc.Serialize()) ? S_OK : E_FAIL;
}
