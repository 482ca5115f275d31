// The catalogue draw sink of a chart view: draws the outlines and labels of the catalogue cells the view
// shows. It starts with an empty catalogue; the chart library fills it with the cells of chosen usage bands.
#pragma once

#include "chartengine/ViewOutlineCatalogue.h"
#include "chartlibrary/ChartCatalogue.h"
#include "platform/com/UnknownObject.h"
#include "platform/com/Variant.h"

#include <QRgb>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class QPainter;
struct IGeoProjection;
struct IMapViewport;

class CXChartCatalogue final : public UnknownObject<ViewOutlineCatalogue> {
public:
    // Draws the catalogue cells' outlines into the picture rectangle (device pixels of the painter); the
    // viewport (may be null) turns projected points into the rotated picture. E_FAIL without a projection.
    HRESULT Draw(QPainter* painter, IGeoProjection* projection, IMapViewport* viewport, std::int32_t left,
                 std::int32_t top, std::int32_t right, std::int32_t bottom, QRgb outline, QRgb text,
                 QRgb fill) override;

    // Fills the drawer with every dataset of the bands of `bandMask` (agency -1: any). A null database
    // empties it (S_OK); E_FAIL when the database cannot be listed.
    HRESULT Build(IGeoDatabase* database, std::int32_t bandMask, std::int32_t agency);
    // The same for the datasets touching an area: an array of int32 x, y pairs, or a reference to a value
    // holding one. E_NOINTERFACE without a database, E_FAIL for another type or when no cell touches it.
    HRESULT BuildForArea(IGeoDatabase* database, const Variant& area, std::int32_t bandMask,
                         std::int32_t agency);
    // The datasets named in `names`, each name followed by ';'. The band mask reads 0 afterwards.
    HRESULT BuildFromNames(IGeoDatabase* database, const char16_t* names);

    // The information record of a cell as a byte array; S_FALSE (empty value) when it cannot be read.
    HRESULT GetItem(std::int32_t index, Variant* item);
    // The database of the last successful build, with a reference added (null when none).
    HRESULT GetDatabase(IGeoDatabase** database);

    HRESULT GetCount(std::int32_t* count);
    HRESULT GetBandMask(std::int32_t* mask);
    HRESULT GetShowLabels(std::int32_t* show);
    HRESULT SetShowLabels(std::int32_t show);
    // The cell's box in the order west, north, east, south; E_FAIL out of range (outputs untouched).
    HRESULT GetItemRect(std::int32_t index, std::int32_t* west, std::int32_t* north, std::int32_t* east,
                        std::int32_t* south);
    HRESULT GetItemName(std::int32_t index, std::string* name);
    // The cell's file name; E_FAIL out of range.
    HRESULT GetItemText(std::int32_t index, std::string* text);
    // First cell at or after `start` overlapping the box: S_OK with its index, S_FALSE with -1 when none.
    HRESULT FindNextInRect(std::int32_t start, std::int32_t west, std::int32_t north, std::int32_t east,
                           std::int32_t south, std::int32_t* index);

private:
    ~CXChartCatalogue() override = default;
    // Clears the list and forgets the last build before a new one; the caller holds the lock.
    void ForgetBuild();
    // Keeps what a successful build used; the caller holds the lock.
    void KeepBuild(IGeoDatabase* database, std::int32_t bandMask);
    // Builds run on the GUI thread, drawing on the view's drawing thread.
    std::mutex lock_;
    cChartCatalogue catalogue_;
    std::int32_t showLabels_ = 1;
    std::int32_t bandMask_ = 0;
    RefPtr<IGeoDatabase> database_;
};
