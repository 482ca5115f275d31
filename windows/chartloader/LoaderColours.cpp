// The loader window's result colours, following the main window's colour scheme.
#include "windows/chartloader/LoaderColours.h"

#include "windows/chartloader/TCIMainWin.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "exchangeset/S63Manager.h"
#include "overlays/PaletteColours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTreeView>

void TCIMainWin::ApplyPalette(int palette, const std::vector<std::uint32_t>& colours)
{
    // Without a manager only the directory list goes uncoloured; the window's own colours are
    // still set.
    if (g_s63Manager)
        S63Manager::SetPalette(DirListCD, colours);
    const QPalette system = QGuiApplication::palette();
    const QColor window = system.color(QPalette::Active, QPalette::Base);
    const QColor text = system.color(QPalette::Active, QPalette::WindowText);
    // Dusk and night: no bright backgrounds on the bridge.
    const bool dark = palette > 1;
    // In the dark schemes all three results share the window background, so there only the wording
    // tells good from bad.
    ErrorColour = dark ? window : QColor(255, 180, 180);
    WarningColour = dark ? window : QColor(255, 255, 180);
    GoodColour = dark ? window : QColor(180, 255, 180);
    ErrorTextColour = text;
    WarningTextColour = text;
    GoodTextColour = text;
    update();
}

bool ApplyLoaderPalette(int colourScheme, MapView* mainView)
{
    if (!CIMainWin || !g_MapManager)
        return false;
    int scheme = EngineSchemeOf(colourScheme);
    // Without a main view the S-52 colours are asked for.
    bool s52 = !mainView || mainView->PresentationName() != "C-Map";
    std::vector<std::uint32_t> colours;
    if (!g_MapManager->GetDialogColors(scheme, colours, s52))
        return false;
    // ApplyPalette counts from one: scheme 0 becomes palette 1, which is bright, and scheme 1
    // becomes palette 2, the first dark one. The engine's own number is used only to fetch the
    // colours.
    CIMainWin->ApplyPalette(colourScheme + 1, colours);
    return true;
}
