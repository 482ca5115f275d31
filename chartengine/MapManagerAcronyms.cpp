// The chart dictionary's object classes and the S-52 library's version text.
#include "chartengine/ChartDictionary.h"

#include "chartengine/MapManager.h"
#include "common/cText.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoProperties.h"

#include <mutex>

namespace {

constexpr std::int32_t kLibraryVersionProperty = 4;

std::mutex versionLock;
std::string cachedVersion;

} // namespace

// Works on the first database of the manager only. A failed first check leaves the caller's list
// untouched, whereas a later failure to read the codes, or an exception, empties it.
bool GetAcronyms(const MapManager* manager, std::vector<TMapAcronym>* list)
{
    if (!list || !manager || !manager->IsInitialized() || manager->Databases().empty() ||
        !manager->Databases().front().database)
        return false;
    try {
        RefPtr<IGeoDatabaseDictionary> dictionary =
            manager->Databases().front().database.As<IGeoDatabaseDictionary>();
        std::int32_t count = 0;
        if (!dictionary || FAILED(dictionary->GetClassCount(&count)) || count < 0) {
            list->clear();
            return false;
        }
        std::vector<std::int32_t> codes(static_cast<std::size_t>(count));
        std::int32_t returned = 0;
        // With no classes the call is skipped and the loop below does nothing. A short answer is
        // refused because the codes not filled in would still be zero and be looked up as classes.
        if (count > 0 &&
            (FAILED(dictionary->GetClassCodes(count, codes.data(), &returned)) || returned != count)) {
            list->clear();
            return false;
        }
        for (std::int32_t code : codes) {
            char acronym[10] = {}, description[100] = {};
            // A class whose texts cannot be read ends the loop; the entries already added stay and
            // still count as success.
            if (FAILED(dictionary->GetClassAcronym(code, sizeof acronym, acronym)) ||
                FAILED(dictionary->GetClassName(code, sizeof description, description)))
                break;
            list->push_back({code, acronym, description});
        }
    } catch (...) {
        list->clear();
        return false;
    }
    return !list->empty();
}

// The first text found is kept for the whole process, so later calls return it without looking at
// the manager, even a null one. A fruitless search is not remembered: S_FALSE comes back with an
// empty text and the next call searches again.
HRESULT GetPresLibVersion(const MapManager* manager, std::string* version)
{
    if (!version)
        return E_POINTER;
    std::lock_guard lock(versionLock);
    if (!cachedVersion.empty()) {
        *version = cachedVersion;
        return S_OK;
    }
    version->clear();
    if (!manager || manager->Presentations().empty())
        return E_FAIL;
    for (const TMapSymbolization& s : manager->Presentations()) {
        if (s.name != "S52" || !s.library)
            continue;
        RefPtr<IGeoProperties> properties = s.library.As<IGeoProperties>();
        Variant text;
        // The type is tested before the text, since bstrVal means something only when the variant
        // holds a string.
        if (properties && SUCCEEDED(properties->GetProperty(kLibraryVersionProperty, &text)) &&
            text.vt == VT_BSTR && !text.bstrVal.empty()) {
            cachedVersion = cText::AnsiOf(text.bstrVal);
            *version = cachedVersion;
            return S_OK;
        }
    }
    return S_FALSE;
}
