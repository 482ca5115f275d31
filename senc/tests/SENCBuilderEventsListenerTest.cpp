// The build events listener: stage messages, progress, messages taken by polls, the abort carried back,
// and a real build from the overlay set reported through it.
#include "senc/SENCBuilderEventsListener.h"

#include "devtools/overlayset/OverlaySet.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkHolders.h"
#include "senc/SdkComponentCreation.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Message = SENCBuilderEventsListener::CompilationMessage;

// Sends one progress report through the callback's pointer parameters and returns the cancel flag
// that the listener wrote.
bool Progress(SENCBuilderEventsListener& l, std::int32_t stage, std::int32_t step = 1, std::int32_t steps = 1,
              std::int32_t percent = 0)
{
    // Starts as true, so a false result proves that the listener wrote the flag and did not merely
    // leave it alone.
    bool cancel = true;
    EXPECT_EQ(l.OnProgress(&stage, &step, &steps, &percent, &cancel), 0);
    return cancel;
}

std::vector<Message> Take(SENCBuilderEventsListener& l)
{
    // The stale entry shows that TakeMessages replaces the contents of the vector. If it appended,
    // the emptiness checks in the tests would fail.
    std::vector<Message> out{{9, 9, true, L"stale"}};
    l.TakeMessages(out);
    return out;
}

TEST(SENCBuilderEventsListenerTest, StageMessagesOnlyWhenTheStageChanges)
{
    sdk::SDKRefPtr<SENCBuilderEventsListener> listener(new SENCBuilderEventsListener);
    EXPECT_TRUE(Take(*listener).empty());
    const SENCProgress start = listener->GetProgress();
    EXPECT_EQ(start.steps, 1);
    EXPECT_EQ(start.stage, 0);

    Progress(*listener, 0); // the first stage 0 is the stored one: no message
    // Three reports of stage 18 give one message although step and percent move. Going back to 0
    // is a change and gives that stage's text, and 14 gives "Unknown stage". The six reports thus
    // leave three messages.
    Progress(*listener, 18, 1, 2, 0);
    Progress(*listener, 18, 1, 2, 100);
    Progress(*listener, 18, 2, 2, 50);
    Progress(*listener, 0);
    Progress(*listener, 14);
    // The source position is set apart from the progress reports; setting it must leave the stored
    // stage, 14, as it was.
    listener->SetSourceProgress(2, 3);
    const SENCProgress p = listener->GetProgress();
    EXPECT_EQ(p.sourceIndex, 2);
    EXPECT_EQ(p.sourceCount, 3);
    EXPECT_EQ(p.stage, 14);

    const std::vector<Message> messages = Take(*listener);
    std::vector<std::wstring> texts;
    for (const Message& m : messages) {
        EXPECT_EQ(m.kind, 4);
        EXPECT_FALSE(m.isError);
        texts.push_back(m.text);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Running S-57 to SENC converter tool",
                                                 L"Reading source ENC database CATALOG.031", L"Unknown stage"}));
    // Taking the messages also removes them from the listener, so a second take straight after
    // finds nothing.
    EXPECT_TRUE(Take(*listener).empty());
}

TEST(SENCBuilderEventsListenerTest, MessagesKeepTheirKindCodeFlagAndText)
{
    sdk::SDKRefPtr<SENCBuilderEventsListener> listener(new SENCBuilderEventsListener);
    const SDKResult sse26 = static_cast<SDKResult>(0x81000026u);
    const auto cell = sdk::SDKStringHandler::FromText("GB123456");
    const auto none = sdk::SDKStringHandler::Empty();
    const auto line = sdk::SDKStringHandler::FromText("XX800001.000: imported");
    const bool yes = true, no = false;
    // Builder messages (kind 1) carry a result code and come out as errors. Converter (2) and
    // assembly (3) messages carry an error flag instead, and their code stays 0.
    listener->OnBuilderMessage(&sse26, cell.GetPtr());
    listener->OnBuilderMessage(&sse26, none.GetPtr());
    listener->OnConverterMessage(&no, line.GetPtr());
    listener->OnMakeSencMessage(&yes, line.GetPtr());
    const std::vector<Message> got = Take(*listener);
    // Must be fatal: the loop below indexes four entries.
    ASSERT_EQ(got.size(), 4u);
    struct Expected {
        std::int32_t kind, code;
        bool isError;
        std::wstring text;
    };
    const Expected want[] = {{1, sse26, true, L"GB123456"}, {1, sse26, true, L""},
                             {2, 0, false, L"XX800001.000: imported"}, {3, 0, true, L"XX800001.000: imported"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].code, want[i].code);
        EXPECT_EQ(got[i].isError, want[i].isError);
        EXPECT_EQ(got[i].text, want[i].text);
    }
}

TEST(SENCBuilderEventsListenerTest, AnAbortReachesTheNextProgressReportAndStays)
{
    sdk::SDKRefPtr<SENCBuilderEventsListener> listener(new SENCBuilderEventsListener);
    EXPECT_FALSE(Progress(*listener, 18));
    // Abort does not interrupt the sender. It is handed over as the cancel flag of the next
    // progress report, and it is not used up by being read: the later report of stage 23 gets it
    // too.
    listener->Abort();
    EXPECT_TRUE(Progress(*listener, 18));
    EXPECT_TRUE(Progress(*listener, 23));
}

TEST(SENCBuilderEventsListenerTest, AnswersItsInterfaceNames)
{
    sdk::SDKRefPtr<SENCBuilderEventsListener> listener(new SENCBuilderEventsListener);
    for (const char* name : {"ISENCBuilderCallback", "ISDKComponent"}) {
        // Made anew for each name, so the reference obtained by one query is released before the
        // next.
        sdk::ISDKComponentSP asked;
        EXPECT_EQ(listener->QueryInterface(SDKInterfaceID::Of(name), asked.VoidAddress()), 0) << name;
        EXPECT_FALSE(asked.IsNull());
    }
    void* out = nullptr;
    // An interface that the listener calls but does not implement itself is refused with a failure
    // code.
    EXPECT_EQ(listener->QueryInterface(SDKInterfaceID::Of("ISENCBuilder"), &out), static_cast<SDKResult>(0x80000009u));
}

// A build on its own thread, polled from this one as the install manager does.
TEST(SENCBuilderEventsListenerTest, CollectsARealBuildForPolling)
{
    testsupport::TempProgramFolder home;
    const QString source = home.file("overlay");
    std::string error;
    ASSERT_TRUE(overlayset::GenerateOverlaySet(source.toStdString(), &error)) << error;

    sdk::gdb::senc::ISENCBuilderSP builder;
    ASSERT_EQ(CreateSENCBuilder(SDKInterfaceID::Of(sdk::kSENCBuilderCID), &builder), 0);
    sdk::SDKRefPtr<SENCBuilderEventsListener> listener(new SENCBuilderEventsListener);
    sdk::SDKRefPtr<sdk::IConnectionPointContainer> container;
    ASSERT_EQ(sdk::QueryInto(builder.Get(), container), 0);
    sdk::SDKRefPtr<sdk::IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(SDKInterfaceID::Of("ISENCBuilderCallback"), point.Address()), 0);
    std::int32_t cookie = -1;
    // The listener gets the builder's callbacks only from here on, so this must come before the
    // build starts. The cookie identifies the registration for Unadvise.
    ASSERT_EQ(point->Advise(listener.Get(), &cookie), 0);

    // Starts as a failure, so only a build that really returned 0 passes. The worker writes it and
    // this thread reads it after the join, which orders the two accesses.
    SDKResult result = -1;
    std::atomic<bool> done{false};
    // The builder is captured by value, which gives the thread its own holder. The other locals
    // are captured by reference and must outlive the thread, as the join below ensures.
    std::thread worker([&, builder] {
        listener->SetSourceProgress(1, 1);
        const auto name = sdk::SDKStringHandler::FromText("AIO");
        const auto from = sdk::SDKStringHandler::FromText(source.toStdString());
        const auto to = sdk::SDKStringHandler::FromText(QDir(chartsdk::GeodatabaseRoot()).filePath("AIO").toStdString());
        const auto enc = sdk::SDKStringHandler::FromText(chartsdk::EncStorageRoot().toStdString());
        result = builder->BuildExchangeSetEnc(name.GetPtr(), from.GetPtr(), to.GetPtr(), enc.GetPtr(),
                                              sdk::SDKStringHandler::Empty().GetPtr());
        // Set last, after the build has returned and its result is stored; the polling loop ends
        // on it.
        done = true;
    });
    std::vector<Message> all;
    const auto poll = [&] {
        std::vector<Message> batch;
        listener->TakeMessages(batch);
        // Each take overwrites the batch, so it is appended here to keep the messages of earlier
        // polls in order.
        all.insert(all.end(), batch.begin(), batch.end());
    };
    while (!done) {
        poll();
        std::this_thread::yield();
    }
    worker.join();
    // Messages can arrive between the last poll in the loop and the end of the build. This poll
    // after the join collects them; without it the last stages could be lost now and then.
    poll();
    point->Unadvise(cookie);
    ASSERT_EQ(result, 0);

    std::vector<std::wstring> stages;
    int converterLines = 0;
    for (const Message& m : all) {
        if (m.kind == 4)
            stages.push_back(m.text);
        // The bool counts as 0 or 1, so this counts the converter lines that are not errors.
        converterLines += m.kind == 2 && !m.isError;
        EXPECT_NE(m.kind, 1);
    }
    // Five stages in the order of the build. A stage reported many times over appears once, since
    // only a change of stage makes a message.
    EXPECT_EQ(stages, (std::vector<std::wstring>{L"Reading source AIO database CATALOG.031",
                                                  L"Processing source AIO database CATALOG.031",
                                                  L"Running S-57 to SENC converter tool", L"Copying SENC database",
                                                  L"Updating internal ENC database"}));
    EXPECT_EQ(converterLines, 2);
    const SENCProgress last = listener->GetProgress();
    EXPECT_EQ(last.sourceIndex, 1);
    EXPECT_EQ(last.sourceCount, 1);
    EXPECT_EQ(last.percent, 100);
}

} // namespace
