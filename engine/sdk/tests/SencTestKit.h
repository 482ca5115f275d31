// Shared by the SENC tests: a recording callback, the builder and factory, a fresh overlay set, and the
// installed databases of the geodatabase root.
#pragma once

#include "devtools/overlayset/OverlaySet.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"

#include <QDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace senctest {

using sdk::gdb::senc::ISENCBuilder;
using sdk::gdb::senc::ISENCBuilderCallback;

// One record serves all four callbacks. Fields that a callback does not supply stay 0 or empty, so
// look at kind before reading the others.
struct Report {
    int kind; // 0 progress, 1 builder, 2 converter, 3 make
    std::int32_t stage, step, steps, percent;
    SDKResult code;
    bool isError;
    // The cell's name for kind 1, the message line for kinds 2 and 3.
    std::string text;
    std::thread::id thread;
};

// Callbacks add reports on the build's thread while a test may read them from its own, so both go
// through lock_.
class Recorder : public sdk::ComponentImpl<ISENCBuilderCallback> {
public:
    // Asks to stop at the first report of this stage (-1: never).
    std::int32_t cancelAtStage = -1;

    // The report is stored before the cancel answer is given, so the stage that stops a build is
    // still in the list. The answer is written on every call, true or false.
    SDKResult OnProgress(const std::int32_t* stage, const std::int32_t* step, const std::int32_t* steps,
                         const std::int32_t* percent, bool* cancel) override
    {
        Add({0, *stage, *step, *steps, *percent, 0, false, {}, std::this_thread::get_id()});
        *cancel = *stage == cancelAtStage;
        return 0;
    }
    SDKResult OnBuilderMessage(const SDKResult* code, const SDKString* cell) override
    {
        // A builder message brings only a code and a cell, so it is recorded as an error without
        // asking.
        Add({1, 0, 0, 0, 0, *code, true, sdk::SDKStringToString(*cell), std::this_thread::get_id()});
        return 0;
    }
    SDKResult OnConverterMessage(const bool* isError, const SDKString* text) override
    {
        // The text is converted to a string of its own, so the record does not depend on the SDK's
        // string after the call returns.
        Add({2, 0, 0, 0, 0, 0, *isError, sdk::SDKStringToString(*text), std::this_thread::get_id()});
        return 0;
    }
    SDKResult OnMakeSencMessage(const bool* isError, const SDKString* text) override
    {
        Add({3, 0, 0, 0, 0, 0, *isError, sdk::SDKStringToString(*text), std::this_thread::get_id()});
        return 0;
    }

    // Returns a copy made under the lock, so callers can loop over it without holding the lock.
    std::vector<Report> reports() const
    {
        std::lock_guard g(lock_);
        return reports_;
    }
    // Folds neighbouring reports of one stage: 18, 18, 23 gives 18, 23. A stage that comes back
    // later is listed again, so a wrong order stays visible.
    std::vector<std::int32_t> stages() const
    {
        std::vector<std::int32_t> out;
        for (const Report& r : reports())
            if (r.kind == 0 && (out.empty() || out.back() != r.stage))
                out.push_back(r.stage);
        return out;
    }

private:
    void Add(Report r)
    {
        std::lock_guard g(lock_);
        reports_.push_back(std::move(r));
    }
    // Mutable so that the const readers can lock it.
    mutable std::mutex lock_;
    std::vector<Report> reports_;
};

// The component is created by its class name and then asked for the builder interface. The
// returned holder keeps its own reference when component goes away. The checks do not stop the
// caller, which gets an empty holder if the query fails.
inline sdk::SDKRefPtr<ISENCBuilder> MakeBuilder()
{
    sdk::ISDKComponentSP component;
    const SDKInterfaceID cid = SDKInterfaceID::Of(sdk::kSENCBuilderCID);
    EXPECT_EQ(SDKCreateComponentInstance(&cid, component.Address()), 0);
    sdk::SDKRefPtr<ISENCBuilder> builder;
    EXPECT_EQ(sdk::QueryInto(component.Get(), builder), 0);
    return builder;
}

inline sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> MakeFactory()
{
    sdk::ISDKComponentSP component;
    const SDKInterfaceID cid = SDKInterfaceID::Of(sdk::kSencGdbWorkspaceFactoryCID);
    EXPECT_EQ(SDKCreateComponentInstance(&cid, component.Address()), 0);
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> factory;
    EXPECT_EQ(sdk::QueryInto(component.Get(), factory), 0);
    return factory;
}

// Advises a recorder on the builder for the lifetime of the object.
class Advised {
public:
    // The container is needed only to find the connection point. The point and the cookie are
    // kept, because the destructor needs both to end this connection.
    Advised(ISENCBuilder* builder, Recorder* recorder)
    {
        sdk::SDKRefPtr<sdk::IConnectionPointContainer> container;
        EXPECT_EQ(sdk::QueryInto(builder, container), 0);
        EXPECT_EQ(container->FindConnectionPoint(SDKInterfaceID::Of("ISENCBuilderCallback"), point_.Address()), 0);
        EXPECT_EQ(point_->Advise(recorder, &cookie_), 0);
    }
    ~Advised() { point_->Unadvise(cookie_); }

private:
    sdk::SDKRefPtr<sdk::IConnectionPoint> point_;
    std::int32_t cookie_ = -1;
};

// Installed database folders in the factory's order.
inline std::vector<std::string> Installed()
{
    auto factory = MakeFactory();
    sdk::SDKRefPtr<sdk::IEnumString> list;
    EXPECT_EQ(factory->EnumInstalled(0, list.Address()), 0);
    std::vector<std::string> out;
    // Any result other than 0 ends the list, so an error while listing looks like its end.
    for (;;) {
        // Each name gets a fresh empty string, so nothing carries over from the entry before.
        auto s = sdk::SDKStringHandler::Empty();
        if (list->Next(s.Get()) != 0)
            break;
        out.push_back(s.Text());
    }
    return out;
}

// Only puts the path together; the folder need not exist yet.
inline QString Target(const char* name) { return QDir(chartsdk::GeodatabaseRoot()).filePath(name); }

// Everything in the geodatabase root, hidden work folders included.
inline QStringList RootEntries()
{
    return QDir(chartsdk::GeodatabaseRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// An exchange-set build of `source` into the database `name`, run on its own thread.
inline SDKResult BuildOnThread(ISENCBuilder* builder, const QString& source, const char* name,
                               std::thread::id* buildThread = nullptr)
{
    SDKResult result = 0;
    // The lambda captures by reference. That works because join comes before the return, so the
    // locals outlive the thread and result is complete when it is read.
    std::thread worker([&] {
        // Stored before the build starts, so it is there even when the build fails.
        if (buildThread)
            *buildThread = std::this_thread::get_id();
        const auto n = sdk::SDKStringHandler::FromText(name);
        const auto s = sdk::SDKStringHandler::FromText(source.toStdString());
        const auto t = sdk::SDKStringHandler::FromText(Target(name).toStdString());
        const auto enc = sdk::SDKStringHandler::FromText(chartsdk::EncStorageRoot().toStdString());
        const auto cert = sdk::SDKStringHandler::Empty();
        result = builder->BuildExchangeSetEnc(n.GetPtr(), s.GetPtr(), t.GetPtr(), enc.GetPtr(), cert.GetPtr());
    });
    worker.join();
    return result;
}

// A program folder with a freshly generated overlay set in "source".
class SencFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // incomplete set.
        ASSERT_TRUE(overlayset::GenerateOverlaySet(source().toStdString(), &error)) << error;
    }
    QString source() const { return home_.file("source"); }

    // GoogleTest creates a new fixture object for each test, and with it a new program folder, so
    // databases do not carry over between tests.
    testsupport::TempProgramFolder home_;
};

} // namespace senctest
