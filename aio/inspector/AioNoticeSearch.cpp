#include "aio/inspector/AioNoticeSearch.h"

#include "aio/data/AIOFeatureLookup.h"
#include "aio/data/AIOFeatureQuery.h"
#include "aio/data/OstrelAIOManager.h"
#include "aio/inspector/AioInfoRecords.h"
#include "common/PrintfText.h"
#include "engine/sdk/ISdkGeometry.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>

using sdk::SDKRefPtr;
using namespace sdk::gdb;

namespace ostrel::aio_info {

namespace {

// The preliminary notices' marker in a name; the ENC one is kEPMarker.
constexpr const wchar_t* kPMarker = L"(P)";

// The open overlay workspace; a reason line when there is none to report.
bool OpenWorkspace(SDKRefPtr<IWorkspace>* workspace, std::vector<std::string>* lines)
{
    auto manager = OstrelAIOManager::Instance();
    if (!manager.Get()) {
        if (lines)
            lines->push_back("AIO is disabled");
        return false;
    }
    OstrelAIOWorkspaceProviderSP provider;
    const SDKResult r = manager->GetWorkspaceProvider(&provider);
    if (SDKFailed(r) || !provider.Get()) {
        if (lines)
            lines->push_back(PrintfText("Failed to obtain AIO workspace provider from AIO manager (%#08x)",
                                        static_cast<unsigned>(r)));
        return false;
    }
    try {
        return provider->GetWorkspace(workspace) == sdkr::kOk && workspace->Get();
    } catch (const std::exception& e) {
        if (lines)
            lines->push_back(e.what());
    } catch (...) {
        if (lines)
            lines->push_back("Unhandled exception occurred");
    }
    return false;
}

// The overlay's datasets (kind 80); a reason line when the query cannot be made.
bool OverlayDatasets(IWorkspace* workspace, SDKRefPtr<IEnumDataset>* datasets,
                     std::vector<std::string>* lines)
{
    const auto say = [lines](const char* line) {
        if (lines)
            lines->push_back(line);
        return false;
    };
    SDKRefPtr<IWorkspaceFactory> factory;
    if (workspace->GetWorkspaceFactory(factory.Address()) != sdkr::kOk || !factory.Get())
        return say("Failed to obtain factory from workspace");
    auto util = sdk::QueryWorkspaceFactoryUtil(factory);
    if (!util.Get())
        return say("Failed to obtain Util interface from workspace factory");
    SDKRefPtr<IQueryParameters> parameters;
    if (util->NewQueryParameters(parameters.Address()) != sdkr::kOk || !parameters.Get())
        return say("Failed to create new query parameters");
    SDKAny kind{};
    kind.type = kSDKAnyInt64;
    kind.value.i64 = 80;
    if (parameters->SetParameter(kQueryDatasetKind, &kind) != sdkr::kOk)
        return say("Failed to set new parameter to dataset parameters filter");
    const SDKResult r = workspace->GetDatasets(nullptr, parameters.Get(), datasets->Address());
    if (SDKFailed(r) && r != sdkr::kNotFound)
        say("Failed to obtain AIO datasets enumerator");
    if (!datasets->Get())
        return say("AIO chart database is empty");
    return true;
}

std::string DatePart(IFeatureDataset* dataset, std::int32_t property, const char* label)
{
    std::int64_t time = 0;
    SDKTimeStruct t{};
    if (ReadDatasetTime(dataset, property, &time) != sdkr::kOk ||
        SDKTimeToSDKTimeStruct(&time, &t) != sdkr::kOk)
        return PrintfText("%s: ?", label);
    return PrintfText("%s: %d.%d.%d", label, int{t.day}, int{t.month}, int{t.year});
}

std::string NumberPart(IFeatureDataset* dataset, std::int32_t property, const char* label)
{
    std::uint16_t n = 0;
    if (ReadDatasetWord(dataset, property, &n) != sdkr::kOk)
        return PrintfText("%s: ?", label);
    return PrintfText("%s: %d", label, int{n});
}

std::string DatasetStatusLine(IFeatureDataset* dataset)
{
    if (!dataset)
        return "Empty dataset pointer";
    sdk::SDKAnyHandler name;
    if (dataset->GetProperty(kFeatureDatasetName, name.Get()) != sdkr::kOk)
        return "Failed to get dataset name.";
    SDKRefPtr<IWorkspace> workspace;
    if (dataset->GetWorkspace(workspace.Address()) != sdkr::kOk || !workspace.Get())
        return "Failed to get the workspace.";
    std::int32_t dataStandard = 0;
    if (ReadDatasetInt(dataset, kFeatureDatasetProductSpec, &dataStandard) != sdkr::kOk)
        return "Failed to get dataset prsp.";
    // Both catalogues are opened only to show that the dataset can be interpreted.
    SDKRefPtr<IClassCatalog> catalog;
    if (workspace->GetFeatureCatalog(dataStandard, catalog.Address()) != sdkr::kOk || !catalog.Get())
        return "Failed to get a feature catalog.";
    SDKRefPtr<IWorkspaceFactory> factory;
    if (workspace->GetWorkspaceFactory(factory.Address()) != sdkr::kOk || !factory.Get())
        return "Failed to get the workspace factory.";
    const auto util = sdk::QueryWorkspaceFactoryUtil(factory);
    if (!util.Get())
        return "Failed to get the workspace factory utils.";
    SDKRefPtr<ICatalog> producers;
    if (util->OpenProducerCodesCatalog(0, producers.Address()) != sdkr::kOk || !producers.Get())
        return "Failed to open data producer codes catalog.";
    const std::string cell = sdk::NarrowString(sdk::AnyToWString(*name.GetConst()));
    return PrintfText("%s (%s, %s, %s, %s)", cell.c_str(),
                      NumberPart(dataset, kFeatureDatasetEdition, "Edition").c_str(),
                      NumberPart(dataset, kFeatureDatasetUpdate, "Update").c_str(),
                      DatePart(dataset, kFeatureDatasetIssueDate, "Issued").c_str(),
                      DatePart(dataset, kFeatureDatasetUpdateDate, "Updated").c_str());
}

// Each feature dataset of the overlay in turn; stops at the first dataset without feature access.
bool ForEachDataset(const std::function<void(const SDKRefPtr<IFeatureDataset>&)>& visit,
                    std::vector<std::string>* lines)
{
    SDKRefPtr<IWorkspace> workspace;
    SDKRefPtr<IEnumDataset> datasets;
    if (!OpenWorkspace(&workspace, lines) || !OverlayDatasets(workspace.Get(), &datasets, lines))
        return false;
    datasets->Reset();
    if (lines) {
        lines->push_back("The AIO chart database contains the following cells:");
        lines->push_back("");
    }
    for (;;) {
        SDKRefPtr<IDataset> dataset;
        if (datasets->Next(dataset.Address()) != sdkr::kOk) {
            if (lines)
                lines->push_back("Failed to obtain next AIO dataset from enumerator");
            return true;
        }
        if (!dataset.Get())
            return true;
        auto features = sdk::QueryAs<IFeatureDataset>(dataset);
        if (!features.Get()) {
            if (lines)
                lines->push_back("AIO dataset is not a feature dataset");
            return true;
        }
        visit(features);
    }
}

void ForEachFeature(IFeatureDataset* dataset, const std::function<bool(const SDKRefPtr<IFeature>&)>& visit)
{
    SDKRefPtr<IEnumFeature> features;
    const SDKResult r = dataset->GetFeatures(nullptr, 0, 0, features.Address());
    if ((r != sdkr::kOk && r != sdkr::kNotFound) || !features.Get())
        return;
    features->Reset();
    for (;;) {
        SDKRefPtr<IFeature> feature;
        if (features->Next(feature.Address()) != sdkr::kOk || !feature.Get())
            return;
        if (!visit(feature))
            return;
    }
}

std::wstring TextAttribute(IFeature* feature, std::int32_t code)
{
    SDKRefPtr<IAttributeCollection> attributes;
    SDKRefPtr<IAttribute> attribute;
    if (feature->GetAttributes(attributes.Address()) != sdkr::kOk || !attributes.Get() ||
        attributes->GetAttributeByCode(code, attribute.Address()) != sdkr::kOk || !attribute.Get())
        return {};
    sdk::SDKAnyHandler value;
    if (attribute->GetValue(value.Get()) != sdkr::kOk || value.GetConst()->type != kSDKAnyString)
        return {};
    return sdk::AnyToWString(*value.GetConst());
}

// The feature's extent in degrees as the database gives it: west above east across 180 degrees.
bool FeatureExtent(IFeature* feature, double* west, double* south, double* east, double* north)
{
    SDKRefPtr<sdk::geometry::IEnvelope> envelope;
    if (feature->GetEnvelope(envelope.Address()) != sdkr::kOk || !envelope.Get())
        return false;
    std::int32_t box[4];
    if (envelope->GetCoords(sdk::geometry::kCoordsEngineUnits, &box[0], &box[1], &box[2], &box[3]) !=
        sdkr::kOk)
        return false;
    constexpr double kDegreesPerUnit = 90.0 / 1073741824.0;
    *west = box[0] * kDegreesPerUnit;
    *south = box[1] * kDegreesPerUnit;
    *east = box[2] * kDegreesPerUnit;
    *north = box[3] * kDegreesPerUnit;
    return true;
}

} // namespace

void GeoRectCentre(double west, double south, double east, double north, double* longitude, double* latitude)
{
    *longitude = west;
    if (west != east) {
        if (east < west)
            east += 360;
        *longitude = west + (east - west) * 0.5;
        while (*longitude >= 360)
            *longitude -= 360;
    }
    *latitude = south != north ? (south + north) * 0.5 : south;
}

std::vector<std::string> AIOStatusLines()
{
    std::vector<std::string> lines;
    ForEachDataset([&lines](const SDKRefPtr<IFeatureDataset>& d) { AddDatasetStatusLine(d, &lines); },
                   &lines);
    return lines;
}

void AddDatasetStatusLine(const SDKRefPtr<IFeatureDataset>& dataset, std::vector<std::string>* lines)
{
    if (!lines)
        return;
    try {
        lines->push_back(DatasetStatusLine(dataset.Get()));
    } catch (...) {
        lines->push_back("Unhandled exception occurred");
    }
}

std::vector<SDKRefPtr<IFeature>> AllAIOFeatures()
{
    std::vector<SDKRefPtr<IFeature>> all;
    ForEachDataset(
        [&all](const SDKRefPtr<IFeatureDataset>& d) {
            ForEachFeature(d.Get(), [&all](const SDKRefPtr<IFeature>& f) {
                std::int32_t code = 0;
                if (f->GetClassCode(&code) == sdkr::kOk && code >= kAIOClassNoInformation &&
                    code <= kAIOClassPreliminary)
                    all.push_back(f);
                return true;
            });
        },
        nullptr);
    return all;
}

bool FindNotice(const std::string& text, bool showT, bool showP, bool showEP, FoundNotice* out)
{
    if (!out || text.empty())
        return false;
    out->cells.clear();
    const std::wstring wanted = sdk::WidenString(text);
    bool found = false;
    const auto candidate = [&](const SDKRefPtr<IFeature>& f) {
        std::int32_t code = 0;
        if (f->GetClassCode(&code) != sdkr::kOk ||
            (code != kAIOClassTemporary && code != kAIOClassPreliminary))
            return true;
        const std::wstring name = TextAttribute(f.Get(), kAttrOBJNAM);
        if (name.find(wanted) == std::wstring::npos)
            return true;
        // The kind boxes: T and P/EP choose the class; the name markers count whatever the class.
        if ((code == kAIOClassTemporary && !showT) || (code == kAIOClassPreliminary && !showP && !showEP))
            return true;
        if (!showP && name.find(kPMarker) != std::wstring::npos)
            return true;
        if (!showEP && name.find(kEPMarker) != std::wstring::npos)
            return true;
        out->cells.clear();
        for (const std::wstring& cell : SplitNameList(TextAttribute(f.Get(), kAttrENCAFF)))
            out->cells.push_back(sdk::NarrowString(cell));
        if (out->cells.empty())
            return true;
        double west = 0, south = 0, east = 0, north = 0;
        if (!FeatureExtent(f.Get(), &west, &south, &east, &north)) {
            out->cells.clear();
            return true;
        }
        GeoRectCentre(west, south, east, north, &out->longitude, &out->latitude);
        out->feature = f;
        found = true;
        return false;
    };
    try {
        ForEachDataset(
            [&](const SDKRefPtr<IFeatureDataset>& d) {
                if (!found)
                    ForEachFeature(d.Get(), candidate);
            },
            nullptr);
    } catch (...) {
        found = false;
    }
    if (!found)
        out->cells.clear();
    return found;
}

} // namespace ostrel::aio_info
