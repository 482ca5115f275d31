// The colour schemes' controller: the day/dusk/night command, the panels in the scheme's colours and the
// tool-bar glyphs recoloured from master image lists with a cache per presentation, group and scheme, with
// the scheme cursors made once. The main window owns one; its daylight handler and palette calls forward
// here.
#pragma once

#include "common/Colours.h"

#include <vector>

class QAbstractButton;
class QObject;
class TForm1;
class TImageList;
class QWidget;

class ColourSchemeController {
public:
    explicit ColourSchemeController(TForm1& form) : form_(form) {}

    // Place of a glyph group's recoloured list in the cache: presentation 0/1, group 1..6, scheme 0..2.
    static int CacheSlot(int presentation, int group, int scheme);

    // The master list of tool-bar glyphs and the list in the scheme's colours.
    void CreateGlyphLists();
    // A tool-bar button shows picture `picture` of ImageList1, redrawn with every scheme.
    void SetToolBarGlyph(QAbstractButton* button, int picture);
    void RefreshToolBarGlyphs();
    // Glyph group `group` in the current scheme's colours, and the scheme's cursors once.
    void SetUiPalette(int group);
    void ApplyUiColoursToPanels();
    // The harbour-mode banner and its labels in the scheme's caution colours.
    void ApplyHarbourLabelColours();
    // The day/dusk/night boxes' command; a sender is the box the operator used.
    void DaylightChange(QObject* sender);

    TImageList* ImageList1x = nullptr; // tool-bar glyphs in the design colours
    TImageList* ImageList1 = nullptr;  // the same in the scheme's colours
    // The symbol bar's (2), the line bar's (3) and the route bar's (4) glyphs, masters and scheme lists,
    // made on the bar's first recolouring.
    TImageList *ImageList2x = nullptr, *ImageList2 = nullptr;
    TImageList *ImageList3x = nullptr, *ImageList3 = nullptr;
    TImageList *ImageList4x = nullptr, *ImageList4 = nullptr;
    // The logo (group 6), made with its panel; never cached.
    TImageList *ImageListLogoX = nullptr, *ImageListLogo = nullptr;
    TImageList* UiPaletteCache[42] = {};
    int UiPaletteScheme[7] = {-1, -1, -1, -1, -1, -1, -1};
    bool SchemeCursorsMade[3] = {};

private:
    // The bar of glyph group 2, 3 or 4 (none for the others), its master list made on first use.
    QWidget* GlyphBar(int group) const;
    TImageList*& Master(int group);
    TImageList*& Target(int group);
    void RecolourLogo(const std::vector<TColor>& from, const std::vector<TColor>& to);
    bool MakeBarGlyphLists(int group);
    void RefreshBarGlyphs(int group);

    TForm1& form_;
};
