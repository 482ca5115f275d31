// Over the whole installed overlay: its datasets' status lines for the "AIO Status" page, every notice
// feature, and the search for a notice by part of its name.
#pragma once

#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/SdkRefPtr.h"

#include <string>
#include <vector>

namespace ostrel::aio_info {

// The lines of the status page: a reason when the overlay cannot be read, else a heading and one line per
// dataset ("name (Edition: 1, Update: 0, Issued: 1.12.2026, Updated: 1.12.2026)").
std::vector<std::string> AIOStatusLines();
// Appends one dataset's status line, or the reason it cannot be given, to `lines`.
void AddDatasetStatusLine(const sdk::SDKRefPtr<sdk::gdb::IFeatureDataset>& dataset,
                          std::vector<std::string>* lines);

// Every notice (N.I., T and P classes) of the overlay's datasets, in dataset and feature order; empty
// without an overlay.
std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>> AllAIOFeatures();

// Centre of a rectangle in degrees; one whose east lies west of its west crosses 180 degrees.
void GeoRectCentre(double west, double south, double east, double north, double* longitude, double* latitude);

struct FoundNotice {
    sdk::SDKRefPtr<sdk::gdb::IFeature> feature;
    double latitude = 0;
    double longitude = 0;
    std::vector<std::string> cells; // the notice's affected cells, in their order
};

// The first temporary or preliminary notice whose name contains `text`, whose kind is switched on (T, P,
// EP) and which lists at least one cell; false when there is none or the overlay cannot be read.
bool FindNotice(const std::string& text, bool showT, bool showP, bool showEP, FoundNotice* out);

} // namespace ostrel::aio_info
