// The names of the loaded databases for the update windows, and a database opened again after chart updates.
#include "chartengine/MapManager.h"

#include "chartengine/MapView.h"
#include "platform/win/Cp1252.h"

#include <algorithm>

std::string MapManager::GetDatabaseList() const
{
    if (!initialized_)
        return {};
    std::vector<std::string> names;
    for (const TMapGeoDatabase& entry : databases_)
        if (entry.database)
            names.push_back(entry.name);
    // Byte order: a name that begins another comes first.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names)
        list += name + ";";
    return list;
}

HRESULT MapManager::RefreshDatabase(const std::string& name)
{
    const auto it = std::find_if(databases_.begin(), databases_.end(),
                                 [&](const TMapGeoDatabase& e) { return e.name == name; });
    if (it == databases_.end())
        return E_INVALIDARG;
    // The update-aware interface reads the updates written meanwhile.
    if (it->database)
        it->database->Open(FromCp1252(name).toStdU16String().c_str());
    if (it->updateListCache && it->ownDatabase)
        it->updateListCache->Fill(it->ownDatabase.Get());
    for (MapView* view : views_)
        view->AddDatabase(ViewSource(*it));
    return S_OK;
}
