// A private program folder with installed chart databases and registered presentation libraries, and a
// chart manager whose log lines the test reads.
#pragma once

#include "chartengine/MapManager.h"

#include "ChartDatabases.h"

#include "engine/store/DatabaseRegistry.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace managertest {

struct LogLine {
    std::int32_t event;
    std::int32_t value;
    std::string text;
};

inline std::vector<LogLine>& Lines()
{
    static std::vector<LogLine> lines;
    return lines;
}

inline int RecordEvent(std::int32_t event, std::int32_t value, void* sender, std::int32_t extra,
                       const char* text)
{
    EXPECT_EQ(sender, nullptr);
    EXPECT_EQ(extra, 0);
    Lines().push_back({event, value, text ? text : ""});
    return 0;
}

inline bool Logged(const std::string& text, std::int32_t value = -1)
{
    return std::any_of(Lines().begin(), Lines().end(), [&](const LogLine& l) {
        return l.event == 0 && l.text == text && (value < 0 || l.value == value);
    });
}

inline int CountLogged(const std::string& text)
{
    return static_cast<int>(
        std::count_if(Lines().begin(), Lines().end(), [&](const LogLine& l) { return l.text == text; }));
}

class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        Lines().clear();
        const QString libraries = home_.file("Color");
        // The colour files the program comes with, and a monitor file: the palette files need them.
        ASSERT_TRUE(QDir().mkpath(libraries));
        const QDir colours(QStringLiteral(CORVI_COLOUR_DIR));
        for (const QString& name : colours.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(colours.filePath(name), QDir(libraries).filePath(name)));
        QFile monitor(QDir(libraries).filePath("Monitor.cfg"));
        ASSERT_TRUE(monitor.open(QIODevice::WriteOnly));
        ASSERT_TRUE(ce::DatabaseRegistry::RegisterPresentationLibrary(ce::DatabaseRegistry::kChartTopic,
                                                                      "S52", libraries));
        ASSERT_TRUE(ce::DatabaseRegistry::RegisterPresentationLibrary(ce::DatabaseRegistry::kChartTopic,
                                                                      "C-Map", libraries, "CMap"));
        manager_ = std::make_unique<MapManager>(&RecordEvent);
    }
    void TearDown() override { manager_.reset(); }

    // Imports the cells once into a database folder of the test.
    QString ImportCells(const QStringList& sources)
    {
        const QString folder = home_.file(QStringLiteral("Charts/db%1").arg(++folders_));
        std::string error;
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, &error);
        EXPECT_TRUE(store) << error;
        if (store) {
            ce::Importer importer(*store);
            for (const QString& source : sources)
                for (const ce::ImportResult& r : importer.Import(source))
                    EXPECT_FALSE(r.Refused()) << r.Summary();
        }
        return folder;
    }

    // Installs a database of that name over a folder of imported cells (several names may share one).
    void Install(const std::string& name, const QString& folder)
    {
        ASSERT_TRUE(ce::DatabaseRegistry::Install(name, folder, 1));
    }

    std::vector<std::string> OpenNames() const
    {
        std::vector<std::string> names;
        for (const TMapGeoDatabase& e : manager_->Databases())
            names.push_back(e.name);
        return names;
    }

    testsupport::TempProgramFolder home_;
    std::unique_ptr<MapManager> manager_;
    int folders_ = 0;
};

} // namespace managertest
