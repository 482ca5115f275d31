// The set-up program on the demo station the display program has run on: one value changed on a tab and the
// program closed changes that value alone in the settings files.
#include "scenarios/fixture/StartupFixture.h"
#include "setup/tests/PtyOnlySerialLine.h"

#include "net450/SensorIecSlots.h"
#include "platform/win/IniDocument.h"
#include "presentation/MainIni.h"
#include "setup/SetupForm.h"
#include "setup/ShipSpecTab.h"
#include "setup/UpDown.h"

#include <QCheckBox>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

class DemoStationEditTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetSetupProgram();
        SetSerialLineFactory([] { return std::make_unique<PtyOnlySerialLine>(); });
    }
    void TearDown() override
    {
        SetSerialLineFactory({});
        StartupFixture::TearDown();
        ResetSetupProgram();
    }
    static void ResetSetupProgram()
    {
        std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
        for (int& q : SensorIecSlots.iec_queue_data)
            q = -1;
    }
    QByteArray Read(const char* name) const
    {
        QFile f(home.file(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The settings record as the display program reads it at its start.
    static TSetupParameters SettingsInForce()
    {
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
        EXPECT_TRUE(ReadMainIni());
        TSetupParameters record = SetupParameters;
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        return record;
    }
    // Every key of the ini as "[section] key" with its value.
    std::map<std::string, std::string> IniKeys() const
    {
        const QByteArray bytes = Read("Corvana.ini");
        const IniDocument doc = IniDocument::Parse(std::string_view(bytes.constData(), bytes.size()));
        std::map<std::string, std::string> keys;
        for (const std::string& section : doc.SectionNames())
            for (const IniDocument::Line* line : doc.Entries(section))
                keys["[" + section + "] " + line->key] = line->value;
        return keys;
    }
};

TEST_F(DemoStationEditTest, ChangingTheSafeDepthWritesOnlyTheSafeDepth)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    const std::map<std::string, std::string> before = IniKeys();
    const TSetupParameters inForceBefore = SettingsInForce();
    ASSERT_EQ(+inForceBefore.safe_depth, 5);

    auto form = std::make_unique<TSetupForm>();
    form->show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form->ckHDTalarm->isEnabled(); }));
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    // One step up, as the operator clicks it.
    TUpDown* safeDepth = form->shipSpecTab->udSafeDepth;
    safeDepth->setFocus();
    QTest::keyClick(safeDepth, Qt::Key_Up);
    ASSERT_EQ(safeDepth->Position(), 6);
    form->close();
    form.reset();

    std::map<std::string, std::string> after = IniKeys();
    EXPECT_EQ(after["[Setup] safe_depth"], "6");
    for (const auto& [key, value] : after) {
        const auto was = before.find(key);
        if (key == "[Setup] safe_depth")
            continue;
        if (was == before.end())
            ADD_FAILURE() << "added " << key << "=" << value;
        else if (was->second != value)
            ADD_FAILURE() << "changed " << key << " " << was->second << " -> " << value;
    }
    for (const auto& [key, value] : before)
        EXPECT_TRUE(after.count(key)) << "removed " << key;

    // What the display program starts with: the record as the files give it, the safe depth alone changed.
    TSetupParameters inForce = SettingsInForce();
    EXPECT_EQ(+inForce.safe_depth, 6);
    inForce.safe_depth = 5;
    const auto* a = reinterpret_cast<const unsigned char*>(&inForceBefore);
    const auto* b = reinterpret_cast<const unsigned char*>(&inForce);
    for (std::size_t i = 0; i < sizeof inForce; ++i)
        EXPECT_EQ(+a[i], +b[i]) << "record byte " << i;
}

} // namespace
