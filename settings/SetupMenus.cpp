// The entries of the "Setup" page's two menu combos.
#include "settings/SetupMenus.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"

#include <QFileInfo>

namespace {

struct Entry {
    const char* key; // null: a fixed text
    const char* text;
};

// Returns one text per entry, in the order given. An entry without a key, or any entry when the
// file does not exist, gets its fixed text.
std::vector<QString> Texts(const QString& languageFile, std::initializer_list<Entry> entries)
{
    const bool exists = !languageFile.isEmpty() && QFileInfo::exists(languageFile);
    const IniFile ini(exists ? languageFile : QString());
    std::vector<QString> texts;
    for (const Entry& e : entries)
        texts.push_back(FromCp1252(e.key && exists ? ini.ReadString("MenuSetup", e.key, e.text) : e.text));
    return texts;
}

} // namespace

bool SetupEntryAllowedWhileLoading(int entry)
{
    return entry == kSetupChartLoader || entry == kSetupInt1 || entry == kSetupRadar;
}

std::vector<QString> SetupMenuTexts(const QString& languageFile)
{
    // The order is that of SetupMenuEntry, not of the keys: "2h" stands third because
    // kSetupChartLoader is 2. Moving a row would put a text on another entry's action.
    return Texts(languageFile, {{"2a", "!"},
                                {"2b", "!"},
                                {"2h", "Load Charts"},
                                {"2c", "!"},
                                {"2d", "!"},
                                {"2i", "ENC update status"},
                                {"2f", "!"},
                                {"2g", "!"}});
}

std::vector<QString> AuxMenuTexts(const QString& languageFile, bool functionKeys)
{
    std::vector<QString> texts = Texts(
        languageFile, {{"5a", "!"}, {"5b", "!"}, {"5c", "!"}, {"5d", "!"}, {nullptr, "Export DB Status"}});
    // Added last, at index 5 (kAuxFunctionKeys), so that the indexes of the other entries are the
    // same with and without it.
    if (functionKeys)
        texts.push_back(Texts(languageFile, {{"5f", "!"}}).front());
    return texts;
}
