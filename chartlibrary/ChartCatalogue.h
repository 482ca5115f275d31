// The cells of one chart database with their bounding boxes, as the catalogue outlines draw them.
#pragma once

#include "engine/IGeoDatabase.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct cCatalogueCell {
    std::int32_t west = 0, south = 0, east = 0, north = 0;
    char name[8] = {};
    std::string text; // source file name of the dataset

    std::string Name() const { return std::string(name, strnlen(name, 8)); }
};

class cChartCatalogue {
public:
    cChartCatalogue() = default;
    virtual ~cChartCatalogue();
    cChartCatalogue(const cChartCatalogue&) = delete;
    cChartCatalogue& operator=(const cChartCatalogue&) = delete;

    void Clear();
    // `name` 8 characters (not terminated when all are used), `record` at least 16 bytes of bounds.
    bool AddCell(const char* name, const std::uint8_t* record, const char* fileName);
    // Every dataset of the bands of `bandMask`, of agency `agency` (-1 any).
    bool Build(IGeoDatabase* database, std::int32_t bandMask, std::int32_t agency);
    // The same restricted to datasets that touch the area (int32 x, y pairs; a null area takes all).
    bool BuildForArea(IGeoDatabase* database, const SAFEARRAY* area, std::int32_t bandMask,
                      std::int32_t agency);
    // Cell names each followed by ';'.
    bool BuildFromNames(IGeoDatabase* database, const char16_t* names);

    // First entry at or after `start` overlapping the rectangle; -1 when none.
    int FindNext(std::uint32_t start, std::int32_t west, std::int32_t north, std::int32_t east,
                 std::int32_t south) const;
    int FindNextInRect(std::uint32_t start, const GeoRect& rect) const;
    // Information record of entry `index` from the held database.
    bool GetDataSetInfo(std::uint32_t index, SAFEARRAY** info) const;

    const std::vector<cCatalogueCell>& Cells() const { return cells; }
    std::uint32_t Count() const { return count; }
    IGeoDatabase* Database() const { return database.Get(); }

private:
    std::vector<cCatalogueCell> cells;
    std::uint32_t count = 0;
    std::int32_t capacity = 0;
    RefPtr<IGeoDatabase> database;
};

// Bounding box of points (longitudes wrap); n >= 1.
GeoRect GeoRectOfPoints(const GeoPoint* points, int n);
// Whether the segment from a to b meets the rectangle; counts crossings west of it on its north edge.
bool SegmentTouchesRect(const GeoRect& rect, GeoPoint a, GeoPoint b, int* crossings);
// Whether a polyline (or closed area, first point repeated last) meets the rectangle.
bool PolylineTouchesRect(const GeoRect& rect, const GeoPoint* points, int n, bool closed);
