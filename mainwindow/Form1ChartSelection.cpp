// Which installed chart databases are opened at start, and the chart-set list that shows them.
#include "chartengine/MapManager.h"
#include "chartlibrary/MissingFiles.h"
#include "common/GeoTexts.h"
#include "mainwindow/Form1.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "senc/Splash.h"
#include "settings/TranslatedMessage.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QListWidget>

#include <algorithm>
#include <memory>

namespace {

// Databases that are never listed, opened or counted here.
bool IsSpecialDatabase(const std::string& name)
{
    // The match is exact and case-sensitive, and it is made on the database name, not on the label
    // shown in the list.
    return name == "CHART SUPPLEMENTARY INFORMATION" || name == "ChartletsBase" || name == "TestBase";
}

// The older layout numbered the selected databases in [MenuSetup]; it becomes [SelectedChartDBs] once.
void ConvertOlderSelection(IniFile& ini, int count)
{
    // The mere presence of the section stops the conversion, so later choices are never
    // overwritten by the older ones. When no older tick is found nothing is written, and the next
    // start looks again.
    const std::vector<std::string> sections = ini.ReadSections();
    if (std::find(sections.begin(), sections.end(), "SelectedChartDBs") != sections.end())
        return;
    // The older numbers count from 1 and pass over the special databases. With a special one at
    // index 0 and ordinary ones at 1 and 2, those two are chartset_1 and chartset_2, so the skip
    // must come before the increment.
    int k = 0;
    for (int i = 0; i < count; ++i) {
        std::string name;
        g_MapManager->GetInstalledDatabaseName(i, name, nullptr);
        if (IsSpecialDatabase(name))
            continue;
        ++k;
        if (ini.ReadBool("MenuSetup", "chartset_" + std::to_string(k), false))
            ini.WriteBool("SelectedChartDBs", name, true);
    }
}

std::string LineBase(const QListWidgetItem* item)
{
    std::string stripped;
    StripBracketSuffix(stripped, ToCp1252(item->text()));
    return stripped;
}

} // namespace

// Expects the number of installed databases, as indices 0 to count - 1 are asked of g_MapManager.
// Each selected one is opened before its line is added, so a tick stands for a database that
// AddBase accepted.
void TForm1::SelectChartDatabases(int count)
{
    // Stays null without a path; every database is then listed unticked.
    std::unique_ptr<IniFile> ini;
    const QString path = ProgramPath("Corvana.ini");
    if (!path.isEmpty())
        ini = std::make_unique<IniFile>(path);
    if (ini) {
        try {
            ConvertOlderSelection(*ini, count);
        } catch (const IniFileError&) {
            // The selection cannot be stored; it is read as it stands.
        }
    }

    int listed = 0;
    for (int i = 0; i < count; ++i) {
        std::string name;
        std::string label;
        g_MapManager->GetInstalledDatabaseName(i, name, &label);
        if (IsSpecialDatabase(name))
            continue;
        SplashStatus(label);
        bool selected = ini && ini->ReadBool("SelectedChartDBs", name, false);
        // A database still being replaced is listed unticked, not opened.
        if (selected && RefusedWhileUpdating(name))
            selected = false;
        // A database that fails to open gets no line and is not counted. If all of them fail, the
        // warning for an empty list follows as well.
        if (selected && !g_MapManager->AddBase(name)) {
            ShowTranslatedMessage("C-Map", 113, kMessageWarning, ChartDatabaseFailureDetail(name));
            continue;
        }
        // Giving the list as parent appends the line and hands its ownership to the list.
        auto* item = new QListWidgetItem(FromCp1252(label), cklDataSet);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        cklDataSet->show();
        ++listed;
    }
    ini.reset();
    if (listed == 0)
        ShowTranslatedMessage("C-Map", 115, kMessageWarning, NoChartDatabaseDetail());

    // "World" gives way to "Professional+" when both are selected.
    QListWidgetItem* world = nullptr;
    QListWidgetItem* professional = nullptr;
    int checked = 0;
    for (int row = 0; row < cklDataSet->count(); ++row) {
        QListWidgetItem* item = cklDataSet->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        ++checked;
        const std::string base = LineBase(item);
        if (!world && base == "World")
            world = item;
        else if (!professional && base == "Professional+")
            professional = item;
        // Stopping early leaves the count incomplete, but it is at least 2 by then, so the test
        // for a single ticked line still comes out right.
        if (world && professional)
            break;
    }
    if (checked == 1 && (world || professional)) {
        ckWorldCheck->setChecked(true);
        ckWorldCheck->setEnabled(false);
    }
    if (world && professional) {
        world->setCheckState(Qt::Unchecked);
        if (!g_MapManager->RemoveBase(LineBase(world)))
            ShowTranslatedMessage("C-Map", 113, kMessageWarning);
    }

    if (listed == 0) {
        cklDataSet->hide();
        return;
    }
    // The height is capped and further lines are reached by scrolling: 3 lines give 3 * 16 + 8 =
    // 56, while 10 lines give 136, or 88 with alarm_sound_pc set.
    const int rows = std::min(listed, SetupParameters.alarm_sound_pc ? 5 : 8);
    cklDataSet->setFixedHeight(rows * 16 + 8);
    cklDataSet->show();
}
