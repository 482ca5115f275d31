// The update interface of a database and the turning sense of a ring.
#include "chartlibrary/ManualUpdateHelpers.h"

#include "chartengine/MapManager.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"

#include <QWidget>

HRESULT GetManualUpdate(IManualUpdate** out, const std::string& databaseName)
{
    if (!g_MapManager || !g_MapManager->IsInitialized())
        return E_POINTER;
    if (!out)
        return E_INVALIDARG;
    IGeoDatabase* database = nullptr; // lent by the manager
    if (FAILED(g_MapManager->GetDatabase(databaseName, &database, nullptr)) || !database)
        return E_NOINTERFACE;
    return database->QueryInterface(IID_IManualUpdate, reinterpret_cast<void**>(out));
}

void RedrawChartViews()
{
    if (g_MapManager)
        g_MapManager->RedrawViews();
    if (MainWindow())
        MainWindow()->RefreshChartScreen(true);
}

// From the topmost vertex (the first of equal ones) the first vertex off its meridian, forward and then
// backward, tells the sense.
int GetRingOrientation(const GeoPoint* points, std::size_t count)
{
    if (!points || count < 3)
        return 2;
    std::size_t top = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (points[i].lat > points[top].lat)
            top = i;
    // Differences as the engine's signed 32-bit units wrap.
    const auto dx = [&](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(points[i].lon) -
                                         static_cast<std::uint32_t>(points[top].lon));
    };
    for (std::size_t i = (top + 1) % count; i != top; i = (i + 1) % count) {
        if (dx(i) > 0)
            return 1;
        if (dx(i) < 0)
            return 0;
    }
    for (std::size_t i = (top + count - 1) % count; i != top; i = (i + count - 1) % count) {
        if (dx(i) > 0)
            return 0;
        if (dx(i) < 0)
            return 1;
    }
    return 2;
}

QString ManualUpdateText(int number, const char* english)
{
    return QString::fromStdString(LanguageText("FormMU", "m" + std::to_string(number), english));
}
