// The status page's line of one overlay dataset: the installed overlay's cells with their versions and
// dates, and the reason lines when a step towards them fails (a wrapper over the real dataset fails one).
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/tests/AIOTestKit.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkGlue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace sdk::gdb;
using sdk::SDKRefPtr;

// Selects the one step that goes wrong on the way to the status line. Dataset acts on the property
// failures, on kThrows and on kWorkspace; it hands the value on to WrappedWorkspace, which acts on
// kFactory, kUtil and kProducers. With kNone both wrappers pass everything through.
enum Failure {
    kNone,
    kName,
    kWorkspace,
    kProductSpec,
    kUnknownProductSpec,
    kFactory,
    kUtil,
    kProducers,
    kEdition,
    kThrows,
};

// A factory that either lacks the utility interface or whose producer catalogue cannot be opened.
class FactoryWithoutUtil : public sdk::ComponentImpl<IWorkspaceFactory> {
public:
    // The answers of this class hardly matter: it does not list IWorkspaceFactoryUtil among its
    // interfaces, so the status line is expected to stop when it asks for that interface, before
    // it needs any of these calls.
    SDKResult GetCompanion(sdk::ISDKComponent**) override { return sdkr::kNotImplemented; }
    SDKResult CreateConfiguration(IWorkspaceConfiguration**) override { return sdkr::kNotImplemented; }
    SDKResult OpenFromConfiguration(IWorkspaceConfiguration*, IWorkspace**) override
    {
        return sdkr::kNotImplemented;
    }
    SDKResult OpenWorkspace(const SDKString*, std::int32_t, IWorkspace**) override
    {
        return sdkr::kNotImplemented;
    }
    SDKResult GetRootCatalog(const SDKString*, IRootCatalog**) override { return sdkr::kNotImplemented; }
    SDKResult EnumInstalled(std::int32_t, sdk::IEnumString**) override { return sdkr::kNotImplemented; }
};

// Lists the utility interface as well, so the step that fails for FactoryWithoutUtil succeeds here
// and the reader gets as far as opening the producer catalogue.
class FactoryWithoutProducers : public sdk::ComponentImpl<IWorkspaceFactory, IWorkspaceFactoryUtil> {
public:
    SDKResult GetCompanion(sdk::ISDKComponent**) override { return sdkr::kNotImplemented; }
    SDKResult CreateConfiguration(IWorkspaceConfiguration**) override { return sdkr::kNotImplemented; }
    SDKResult OpenFromConfiguration(IWorkspaceConfiguration*, IWorkspace**) override
    {
        return sdkr::kNotImplemented;
    }
    SDKResult OpenWorkspace(const SDKString*, std::int32_t, IWorkspace**) override
    {
        return sdkr::kNotImplemented;
    }
    SDKResult GetRootCatalog(const SDKString*, IRootCatalog**) override { return sdkr::kNotImplemented; }
    SDKResult EnumInstalled(std::int32_t, sdk::IEnumString**) override { return sdkr::kNotImplemented; }
    SDKResult IsWorkspace(const SDKString*) override { return sdkr::kFalse; }
    SDKResult NewRectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           sdk::geometry::IGeometry**) override
    {
        return sdkr::kNotImplemented;
    }
    SDKResult NewQueryParameters(IQueryParameters**) override { return sdkr::kNotImplemented; }
    // The answer this class exists for; it leads to the reason line about the data producer codes
    // catalog.
    SDKResult OpenProducerCodesCatalog(std::int32_t, ICatalog**) override { return sdkr::kNotFound; }
};

// Forwards each call to the real workspace except GetWorkspaceFactory, where the chosen failure is
// put in. It holds a counted reference, so the real workspace lives at least as long as the
// wrapper.
class WrappedWorkspace : public sdk::ComponentImpl<IWorkspace> {
public:
    WrappedWorkspace(SDKRefPtr<IWorkspace> real, Failure failure) : real_(std::move(real)), failure_(failure)
    {
    }
    SDKResult GetProperty(std::int32_t i, SDKAny* v) override { return real_->GetProperty(i, v); }
    SDKResult GetChartFolder(SDKString* f) override { return real_->GetChartFolder(f); }
    SDKResult GetWorkspaceFactory(IWorkspaceFactory** factory) override
    {
        // Three different depths of failure: no factory at all, a factory without the utility
        // interface, and a factory whose utility interface works but has no producer catalogue.
        // Other values of failure_ get the real factory, unwrapped.
        if (failure_ == kFactory)
            return sdkr::kCannotPerform;
        if (failure_ == kUtil)
            return sdk::HandOver(static_cast<IWorkspaceFactory*>(new FactoryWithoutUtil), factory);
        if (failure_ == kProducers)
            return sdk::HandOver(static_cast<IWorkspaceFactory*>(new FactoryWithoutProducers), factory);
        return real_->GetWorkspaceFactory(factory);
    }
    SDKResult GetDatasets(sdk::geometry::IGeometry* g, IQueryParameters* p, IEnumDataset** d) override
    {
        return real_->GetDatasets(g, p, d);
    }
    SDKResult GetCatalog(std::int32_t k, ICatalog** c) override { return real_->GetCatalog(k, c); }
    SDKResult GetClassCatalog(const SDKString* s, IClassCatalog** c) override
    {
        return real_->GetClassCatalog(s, c);
    }
    SDKResult GetFeatureCatalog(std::int32_t s, IClassCatalog** c) override
    {
        return real_->GetFeatureCatalog(s, c);
    }
    SDKResult GetDatasetByName(const SDKString* n, IDataset** d) override
    {
        return real_->GetDatasetByName(n, d);
    }

private:
    SDKRefPtr<IWorkspace> real_;
    Failure failure_;
};

// Stands in front of a real dataset and spoils one step, so that the remaining steps run on real
// data and each reason line can be put down to a single cause. Calls without a matching failure go
// straight through.
class Dataset : public sdk::ComponentImpl<IFeatureDataset> {
public:
    Dataset(SDKRefPtr<IFeatureDataset> real, Failure failure) : real_(std::move(real)), failure_(failure) {}
    SDKResult GetDatasetID(std::uint32_t* id) override { return real_->GetDatasetID(id); }
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        // Thrown at whichever property is read first. The exception leaves this method, so the
        // test also shows that AddDatasetStatusLine turns it into a line and does not let it
        // escape.
        if (failure_ == kThrows)
            throw std::runtime_error("dataset gone");
        // Only the property that belongs to the chosen failure is refused; reads of other indexes
        // still reach the real dataset, so the steps before it succeed.
        if ((failure_ == kName && index == kFeatureDatasetName) ||
            (failure_ == kProductSpec && index == kFeatureDatasetProductSpec) ||
            (failure_ == kEdition && index == kFeatureDatasetEdition))
            return sdkr::kCannotPerform;
        // Unlike kProductSpec, this read succeeds and delivers a proper integer. The failure is
        // meant to show one step later, when a feature catalog is looked up for the value.
        if (failure_ == kUnknownProductSpec && index == kFeatureDatasetProductSpec) {
            // Cleared before the type and number are written, so that nothing the caller's value
            // held before lingers under the new type.
            SDKAnyClear(value);
            value->type = kSDKAnyInt32;
            value->value.i32 = 2;
            return sdkr::kOk;
        }
        return real_->GetProperty(index, value);
    }
    SDKResult GetEnvelope(sdk::geometry::IEnvelope** e) override { return real_->GetEnvelope(e); }
    SDKResult GetGeometry(sdk::geometry::IGeometry** g) override { return real_->GetGeometry(g); }
    SDKResult GetWorkspace(IWorkspace** workspace) override
    {
        if (failure_ == kWorkspace)
            return sdkr::kNotFound;
        // The real workspace is fetched first and its own error code is passed on unchanged, so a
        // genuine fault is not hidden behind a wrapper around a null pointer.
        SDKRefPtr<IWorkspace> real;
        if (const SDKResult r = real_->GetWorkspace(real.Address()); r != sdkr::kOk)
            return r;
        // The failure travels on with the workspace, because the factory steps are reached only
        // through it. Each call makes a new wrapper.
        return sdk::HandOver(new WrappedWorkspace(real, failure_), workspace);
    }
    SDKResult GetFeatures(sdk::geometry::IGeometry* g, std::int32_t c, std::int32_t o,
                          IEnumFeature** f) override
    {
        return real_->GetFeatures(g, c, o, f);
    }

private:
    SDKRefPtr<IFeatureDataset> real_;
    Failure failure_;
};

class AioStatusLineTest : public aiotest::AIOFixture {
protected:
    // The first overlay dataset, in cell-name order.
    SDKRefPtr<IFeatureDataset> FirstDataset()
    {
        // The checks in this helper are EXPECTs because GoogleTest's ASSERT macros return without
        // a value and cannot be used in a function that returns one. The caller therefore has to
        // test the result itself.
        const auto workspace = Workspace();
        SDKRefPtr<IEnumDataset> datasets;
        EXPECT_EQ(workspace->GetDatasets(nullptr, nullptr, datasets.Address()), sdkr::kOk);
        SDKRefPtr<IDataset> first;
        EXPECT_EQ(datasets->Next(first.Address()), sdkr::kOk);
        return sdk::QueryAs<IFeatureDataset>(first);
    }
};

TEST_F(AioStatusLineTest, ReasonLinesForEachStepAndTheVersionParts)
{
    InstallOverlay();
    const auto real = FirstDataset();
    // Each wrapper below calls through this pointer without testing it, so a null dataset must end
    // the test here.
    ASSERT_TRUE(real.Get());
    // A missing edition is the one failure that does not replace the line: it only puts "?" in its
    // place, and the other parts are still shown. The other failures give a single reason line in
    // place of the cell's line.
    const struct {
        Failure failure;
        const char* line;
    } cases[] = {
        {kNone, "XX800001 (Edition: 1, Update: 0, Issued: 1.12.2026, Updated: 1.12.2026)"},
        {kEdition, "XX800001 (Edition: ?, Update: 0, Issued: 1.12.2026, Updated: 1.12.2026)"},
        {kName, "Failed to get dataset name."},
        {kWorkspace, "Failed to get the workspace."},
        {kProductSpec, "Failed to get dataset prsp."},
        {kUnknownProductSpec, "Failed to get a feature catalog."},
        {kFactory, "Failed to get the workspace factory."},
        {kUtil, "Failed to get the workspace factory utils."},
        {kProducers, "Failed to open data producer codes catalog."},
        {kThrows, "Unhandled exception occurred"},
    };
    for (const auto& c : cases) {
        // The entry already in the list shows that the function appends exactly one line and
        // leaves earlier ones alone, on failure as well as on success.
        std::vector<std::string> lines{"before"};
        ostrel::aio_info::AddDatasetStatusLine(SDKRefPtr<IFeatureDataset>(new Dataset(real, c.failure)),
                                               &lines);
        EXPECT_EQ(lines, (std::vector<std::string>{"before", c.line})) << c.line;
    }
    std::vector<std::string> lines;
    // An empty reference gets a reason line of its own and is not skipped silently.
    ostrel::aio_info::AddDatasetStatusLine({}, &lines);
    EXPECT_EQ(lines, std::vector<std::string>{"Empty dataset pointer"});
}

} // namespace
