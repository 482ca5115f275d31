// The view's viewing-group tree and its hand-over to the engine, the colour scheme through the chart manager,
// the colours of the presentation library and the small block of display options.
#include "chartengine/ColorCalibrator.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoViewingGroups.h"

#include <algorithm>

namespace {

// Hands the view's display settings to the engine and reads colours back. A new viewing-group tree
// is stored under viewingGroupLock_ inside an update bracket, and ApplyViewingGroups passes the
// stored tree to the engine under the same lock. Colour queries take a reference to the library
// under the picture lock, fetch a whole scheme from it, lay the calibrated colours over it and
// then pick out what was asked for.
constexpr int kTableColours = 63;

// The colours of a library in a manager colour scheme; false when the library gives fewer than asked.
bool LibraryColours(IGeoPresentationLibrary* library, int scheme, std::vector<tagCMColorEntry>* colours)
{
    if (!library)
        return false;
    RefPtr<IGeoColorTable> table;
    if (FAILED(library->QueryInterface(IID_IGeoColorTable, table.PutVoid())) || !table)
        return false;
    std::int32_t count = 0;
    // Callers index the result up to 62 without a further check, so a shorter table is refused
    // here; a longer one is taken whole.
    if (FAILED(table->GetColorCount(&count)) || count < kTableColours)
        return false;
    colours->assign(static_cast<std::size_t>(count), tagCMColorEntry{});
    return table->GetColors(scheme, count, colours->data()) == S_OK;
}

// With calibrated colours on, the calibrated colours of the scheme take the places their indexes name.
void CalibrateColours(const MapManagerLink* manager, int scheme, bool int1, std::vector<tagCMColorEntry>* colours)
{
    if (!manager || !manager->CalibratedPalette())
        return;
    std::vector<tagCALCOLOR> calibrated;
    if (GetCalibratedTable(scheme, &calibrated, int1) != 0)
        return;
    // An index outside the table is skipped, and library colours without a calibrated counterpart
    // stay.
    for (const tagCALCOLOR& c : calibrated)
        if (c.index >= 0 && static_cast<std::size_t>(c.index) < colours->size())
            (*colours)[static_cast<std::size_t>(c.index)].color = c.color;
}

} // namespace

bool MapView::PutViewingGroups(const TMapViewingGroup& tree)
{
    if (!IsReady())
        return false;
    BeginUpdate();
    {
        ScopedLock lock(*viewingGroupLock_);
        viewingTree_ = tree;
    }
    // Outside the lock's block, so the draw this may signal does not find viewingGroupLock_ still
    // held.
    EndUpdate();
    return true;
}

bool MapView::GetViewingGroups(TMapViewingGroup* tree) const
{
    if (!tree)
        return false;
    try {
        *tree = viewingTree_;
        return true;
    } catch (...) {
        return false;
    }
}

HRESULT MapView::ApplyViewingGroups(std::int32_t* textGroupMask)
{
    IGeoViewingGroups* groups = ViewingGroupObject(0);
    // 1 is not a failure to FAILED, so a caller has to compare with 0 to notice that nothing was
    // applied.
    if (!groups)
        return 1;
    ScopedLock lock(*viewingGroupLock_);
    try {
        HRESULT hr = groups->Reset();
        if (FAILED(hr))
            return hr;
        hr = viewingTree_.ApplyToEngine(groups);
        // Category and mask follow the stored tree even when the engine refused a group.
        displayCategory_ = DisplayCategoryOfTree(viewingTree_);
        if (textGroupMask)
            *textGroupMask = static_cast<std::int32_t>(viewingTree_.TextGroupMask());
        return hr;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

bool MapView::SetColorScheme(int scheme)
{
    if (!IsReady())
        return false;
    // Indexed by the clamped scheme: 1 gives 3, and 7 is clamped to 2 and gives 4.
    static constexpr int kManagerScheme[] = {0, 3, 4};
    BeginUpdate();
    const HRESULT hr = manager_->SetColorScheme(kManagerScheme[std::clamp(scheme, 0, 2)], true);
    EndUpdate();
    // The radar echoes take their colour from the new scheme.
    if (ViewRadarLink* radar = radarLink_; radarOverlay_ && radar)
        radar->ColourSchemeChanged(this);
    return hr == 0;
}

bool MapView::GetColorTable(int scheme, std::uint8_t* table)
{
    if (!table)
        return false;
    RefPtr<IGeoPresentationLibrary> library;
    {
        auto lock = LockPicture();
        library = library_;
    }
    std::vector<tagCMColorEntry> colours;
    if (!LibraryColours(library.Get(), scheme, &colours))
        return false;
    CalibrateColours(manager_, scheme, false, &colours);
    // Writes 189 bytes, three per colour, lowest byte first: 0x332211 as entry 2 puts 0x11, 0x22
    // and 0x33 at 6, 7 and 8.
    for (int i = 0; i < kTableColours; ++i) {
        const std::uint32_t c = colours[static_cast<std::size_t>(i)].color;
        table[3 * i] = static_cast<std::uint8_t>(c & 0xFF);
        table[3 * i + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        table[3 * i + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
    return true;
}

std::uint32_t MapView::GetColorEntry(int index, int scheme)
{
    if (!initialized_ || index < 0 || index >= kTableColours)
        return 0;
    RefPtr<IGeoPresentationLibrary> library;
    int own = 0;
    bool s52 = false;
    {
        auto lock = LockPicture();
        library = library_;
        own = paletteType_;
        s52 = presentationName_ == "S52";
    }
    std::vector<tagCMColorEntry> colours;
    // A negative scheme means the palette the view is using, read under the lock together with the
    // library so that both belong together.
    const int used = scheme < 0 ? own : scheme;
    if (!LibraryColours(library.Get(), used, &colours))
        return 0;
    CalibrateColours(manager_, used, !s52, &colours);
    return colours[static_cast<std::size_t>(index)].color;
}

void MapView::PutDisplayOptions(const std::uint8_t* options)
{
    if (!options)
        return;
    displayOptions_[0] = options[0];
    displayOptions_[1] = options[1];
    displayOptions_[2] = options[2] ? 0 : 1;
    displayOptions_[3] = options[3];
    displayOptions_[4] = options[4];
    fillBackground_ = options[5];
    // options[8] wins over the other two and gives 2; without it options[6] adds 1 and options[7]
    // adds 4, so both give 5.
    displayMode_ = options[8] ? 2 : (options[6] ? 1 : 0) + (options[7] ? 4 : 0);
    PutDisplayParam(69, Variant::I4(displayOptions_[3]));
    BeginUpdate();
    EndUpdate();
}
