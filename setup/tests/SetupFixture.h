// A clean set-up program per test: a private program folder, settings at their start values, boxes recorded
// instead of shown.
#pragma once

#include "devtools/testsupport/RecordedBox.h"
#include "devtools/testsupport/TestSupport.h"
#include "net450/SensorIecSlots.h"
#include "platform/vcl/MessageBox.h"
#include "setup/SetupSettings.h"
#include "setup/tests/PtyOnlySerialLine.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Gives each test its own program folder and puts the global settings back to their start values
// before and after it. SetUp installs a message box handler that records each box and returns a
// preset answer, and a factory that supplies the serial lines. TearDown removes both. Derived
// fixtures call this SetUp first and this TearDown last, so that their form lives only while the
// handlers are in place.
class SetupFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        SetSerialLineFactory([] { return std::make_unique<PtyOnlySerialLine>(); });
        // The handler holds a pointer to this fixture, so it must be removed before the fixture
        // ends. It reads answer at each call, so a test may change it between boxes.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        SetSerialLineFactory({});
        ResetSettings();
    }
    static void ResetSettings()
    {
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
        // These entries start at -1, not 0, so they need a loop instead of memset.
        for (int& q : SensorIecSlots.iec_queue_data)
            q = -1;
    }
    void WriteFile(const QString& name, const std::string& bytes) const
    {
        QFile f(home.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QByteArray ReadFile(const QString& name) const
    {
        QFile f(home.file(name));
        // A missing file and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A record as the display program leaves it.
    void WriteValidRecord(const std::function<void(TSetupParameters&)>& edit = {}) const
    {
        TSetupParameters r{};
        r.validity_marker = kRecordValidityMarker;
        // The edit runs after the marker is set, so a test can override that too.
        if (edit)
            edit(r);
        ASSERT_TRUE(WriteSettingsFile(home.file(QStringLiteral("dta4.res")), r));
    }
    // A station with its chart system's registry entry (system number 00421) and drives C:, D: and E: as
    // folders drive_C .. drive_E of the program folder.
    void WriteStationWithDrives() const
    {
        WriteValidRecord();
        WriteFile(QStringLiteral("registry.ini"), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\n"
                                                  "KeyPath=sz:C:\\Keys\\\nSystemID=sz:CMS00421\n");
        // Adds one line for each drive, such as D= followed by the path of drive_D.
        std::string ini = "[Setup]\r\nrelease_ver=0\r\n[Drives]\r\n";
        for (char d : {'C', 'D', 'E'}) {
            const QString folder = home.file(QStringLiteral("drive_%1").arg(QLatin1Char(d)));
            ASSERT_TRUE(QDir().mkpath(folder));
            ini += std::string(1, d) + "=" + folder.toStdString() + "\r\n";
        }
        WriteFile(QStringLiteral("Corvana.ini"), ini);
    }
    bool HasBox(const QString& text) const
    {
        for (const RecordedBox& b : boxes)
            if (b.text == text)
                return true;
        return false;
    }

    testsupport::TempProgramFolder home;
    std::vector<RecordedBox> boxes;
    int answer = IDOK;
};
