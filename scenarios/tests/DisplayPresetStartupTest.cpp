// The display presets' chart display settings: read from MapConfig.ini at start, shown by the recorded
// preset's main view, written back at exit once changed.
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "state/ChartViews.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class DisplayPresetStartupTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions();
        Form1 = new TForm1();
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        RestoreDisplayPresets();
    }
    QString File(const char* name) const { return home.file(QString::fromLatin1(name)); }
    double Param(int id)
    {
        Variant v;
        EXPECT_EQ(g_map->GetDisplayParam(id, &v), S_OK) << id;
        return v.ToDouble(-1);
    }
};

TEST_F(DisplayPresetStartupTest, TheRecordedPresetsSettingsReachTheMainViewAndAreSavedAtExit)
{
    IniFile ini(File("MapConfig.ini"));
    ini.WriteString("3", "deep_contour", "25");
    ini.WriteString("3", "four_shades", "0");
    ini.WriteString("2", "deep_contour", "40");
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(File("dta4.res"), record), SettingsFileState::Valid);
    record.user_chart = 2;   // "User 2"
    record.mmsi = 257123450; // a ship's settings are saved at exit
    ASSERT_TRUE(WriteSettingsFile(File("dta4.res"), record));

    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    ASSERT_TRUE(mainWindowState.InitialsLoaded);
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 3);
    EXPECT_EQ(MapConfigs.CurrentMapConfig, &MapConfigs.MapConfigPresets[3]);
    EXPECT_EQ(MapConfigs.MapConfigPresets[2].GetFloat(kCfgDeepContour), 40.0);
    ASSERT_NE(g_map, nullptr);
    EXPECT_EQ(Param(2), 25.0);
    EXPECT_EQ(Param(3), 1.0); // two shades

    // A change is written at exit, with every preset.
    MapConfigs.CurrentMapConfig->SetFloat(kCfgShallowContour, 3.0);
    Form1->ExitExecute(nullptr);
    const IniFile saved(File("MapConfig.ini"));
    EXPECT_EQ(saved.ReadString("3", "shallow_contour", ""), "3");
    EXPECT_EQ(saved.ReadString("3", "deep_contour", ""), "25");
    EXPECT_EQ(saved.ReadString("2", "deep_contour", ""), "40");
    EXPECT_EQ(saved.ReadSection("4").size(), 34u);
    EXPECT_FALSE(MapConfigs.DisplayPresetsChanged);
}

// Files of noise in place of the main ini file and the display presets' file are named to the operator; the
// presets' file, which the exit's save would write over, is kept aside untouched, the main ini file is left
// as it is (it is not written at exit).
TEST_F(DisplayPresetStartupTest, NoiseInTheSettingsFilesIsNamedAndThePresetsFileKeptAside)
{
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    for (const char* name : {"Corvana.ini", "MapConfig.ini"}) {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    ASSERT_TRUE(mainWindowState.InitialsLoaded);
    auto told = [&](const char* name) {
        const QString file = QDir::toNativeSeparators(File(name));
        for (const RecordedBox& b : boxes)
            if (b.caption == QStringLiteral("Settings") &&
                b.text.contains(file + QStringLiteral(" cannot be read (line 1 holds the control character")))
                return b.text;
        return QString();
    };
    // Told once the event loop turns: the reading holds the ini files' lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told("Corvana.ini").isEmpty(); }, 10000));
    const QString presets = told("MapConfig.ini");
    ASSERT_FALSE(presets.isEmpty());
    EXPECT_TRUE(presets.contains(QStringLiteral("It is kept as ") +
                                 QDir::toNativeSeparators(File("MapConfig.ini.damaged"))))
        << presets.toStdString();
    for (const char* name : {"Corvana.ini", "MapConfig.ini.damaged"}) {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll(), noise) << name;
    }
    EXPECT_FALSE(QFile::exists(File("MapConfig.ini")));
}

} // namespace
