// What the selected folder holds, and the page that shows it.
#include "windows/chartloader/TCIMainWin.h"

#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Results.h"
#include "senc/OstrelS63Manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

#include <cmath>
#include <cstdio>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The system's short date of a day-count date; empty when unset.
QString ShortDate(double date)
{
    if (date == 1.0 || !std::isfinite(date))
        return {};
    // Days count from 30 December 1899 and the fraction is the time of day: 45000.75 is cut to
    // 45000, which is 15 March 2023.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
    return QLocale::system().toString(day, QLocale::ShortFormat);
}

bool FileExists(const std::string& path)
{
    return !path.empty() && QFileInfo(Q(path)).isFile();
}

QString CellCounts(const S63_CD& m)
{
    // Whatever in cells is not a base cell counts as an update: 120 entries with 40 base cells
    // read as 40 and 80.
    char text[96];
    std::snprintf(text, sizeof text, "%d base cells,   %d updates", m.baseCellCount,
                  static_cast<int>(m.cells.size()) - m.baseCellCount);
    return QString::fromLatin1(text);
}

} // namespace

void TCIMainWin::SelectFolder(const QString& folder)
{
    auto* model = static_cast<QFileSystemModel*>(DirListCD->model());
    const QModelIndex index = model->index(folder);
    if (index.isValid())
        DirListCD->setCurrentIndex(index);
}

void TCIMainWin::DirListCDChange()
{
    if (SourceDetectionHeld())
        return;
    // A 1-click run keeps the SourceFolder it has been given and does not look at the tree.
    if (!OneClickActive) {
        auto* model = static_cast<QFileSystemModel*>(DirListCD->model());
        const QModelIndex index = DirListCD->currentIndex();
        if (!model || !index.isValid())
            return;
        std::string folder = model->filePath(index).toStdString();
        // Trailing separators go, "D:/ENC/" to "D:/ENC" and "E:/" to "E:", but a lone "/" stays,
        // as the loop never empties the string.
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        SourceFolder = folder;
    }
    DetectSource();
}

void TCIMainWin::ReadingText(const char* text)
{
    LabelNoSource->setText(QString::fromLatin1(text));
    PageControlChartRight->setCurrentWidget(TabChartNoSource);
    // The reading that follows blocks this thread, so the message would not be seen without
    // painting it now.
    TabLoadCharts->repaint();
}

void TCIMainWin::NoSource(const std::string& text)
{
    LabelNoSource->setText(Q(text));
    PageControlChartRight->setCurrentWidget(TabChartNoSource);
}

// Reads SourceFolder into the manager's own medium and hands out a pointer to it, so the next
// reading replaces what the caller sees. Null tells the caller to stop: either there is no manager
// or the reason is already on the page.
S63_CD* TCIMainWin::ReadMedium(const char* reading, bool s57, bool aio)
{
    S63Manager* manager = g_s63Manager;
    if (!manager)
        return nullptr;
    ReadingText(reading);
    S63_CD& m = manager->medium;
    if (const int rc = m.Read(SourceFolder, s57, aio, false); rc < 0) {
        NoSource(S63Manager::ResultText(rc));
        return nullptr;
    }
    return &m;
}

void TCIMainWin::ShowConfidence(const S63_CD& m)
{
    LabelConfidence->setText(Q("Confidence of authenticity is " + m.ConfidenceText()));
    MemoConfDetails->clear();
    std::vector<std::string> details;
    m.ConfidenceDetails(&details);
    for (const std::string& line : details)
        MemoConfDetails->appendPlainText(Q(line));
}

void TCIMainWin::ApplyVerifierRule(QCheckBox* box) const
{
    // The box stands for full verification and is ticked while the simple verifier is not active.
    // It can be unticked only if SimpleVerificationRequested holds, and ticked again only if
    // StandardVerifierSaved does; otherwise it merely shows the state. The manager is passed on
    // untested, so callers check it first.
    const bool checked = !IsSimpleVerifierActive(g_s63Manager);
    box->setChecked(checked);
    box->setEnabled((checked && SimpleVerificationRequested(g_s63Manager)) ||
                    (!checked && StandardVerifierSaved(g_s63Manager)));
}

void TCIMainWin::DetectSource()
{
    S63Manager* manager = g_s63Manager;
    if (!manager || SourceFolder.empty() || SourceDetectionHeld())
        return;
    try {
        // ButtonLoadChartsS63MediaClick would otherwise still find the listing of the previous
        // folder and accept it.
        if (manager->mediaListing.listingRead)
            manager->mediaListing.Clear();
        const std::string& f = SourceFolder;
        // The first test to match decides, so the order counts: a folder passing both the ChartCo
        // and the plain S-63 test gets the ChartCo page. CM93 is tried last, and the text for -35
        // appears only when that fails too.
        if (IsAIOSource(manager, f))
            ShowAIOSource();
        else if (IsChartStickSource(manager, f))
            ShowEncStick();
        else if (IsNautiskSource(manager, f))
            ShowNautiskSet();
        else if (IsChartCoSource(manager, f))
            ShowChartCoSet();
        else if (IsMultiMediaSource(manager, f))
            ShowS63Media();
        else if (IsS63Source(manager, f))
            ShowS63Source(true, nullptr);
        else if (IsS57Source(manager, f, false))
            ShowS57Source();
        else if (!ProbeCM93Source())
            NoSource(S63Manager::ResultText(-35));
    } catch (...) {
    }
}

void TCIMainWin::ShowAIOSource()
{
    try {
        S63_CD* read = ReadMedium("Valid AIO data source found. Reading...", false, true);
        if (!read)
            return;
        S63_CD& m = *read;
        // Missing signatures alone do not refuse the set: with confidence 0 it is turned away,
        // with 1 it goes on.
        if (!m.isAIO || (m.signaturesMissing && m.confidence < 1))
            return NoSource("No valid AIO data found in selected location");
        // Past this test ostrelS63Manager is known to be set, which the IsDatabaseInstalled call
        // further down relies on.
        if (!ostrelS63Manager || !ostrelS63Manager->m_BuilderAvailable)
            return NoSource("The system must be updated to enable AIO loading. (Skarvon AIO Update is required)");
        ButtonReadme->setEnabled(FileExists(m.readmePath));
        // Without a serial read, no issue, date or confidence is shown, and the labels are emptied
        // because the page is shared with S-63 sources and would keep their text.
        if (m.serialRead) {
            ShowConfidence(m);
            LabelS63Name->setText(Q("UKHO Admiralty Information Overlay (AIO), Issue: " + m.week));
            LabelPubDate->setText(ShortDate(m.publicationDate));
        } else {
            LabelConfidence->clear();
            MemoConfDetails->clear();
            LabelS63Name->setText(QStringLiteral("UKHO Admiralty Information Overlay (AIO), Unencrypted"));
            LabelPubDate->clear();
        }
        LabelNumCells->setText(CellCounts(m));
        ReadmePath = m.readmePath;
        cbUpdateMonitorDisable->hide();
        ButtonReturn->hide();
        ButtonLoadChartsS63->show();
        // A set no certificate confirms is refused when LOAD CHARTS is pressed.
        ButtonLoadChartsS63->setEnabled(true);
        CheckBoxFullVerify->setEnabled(false);
        CheckBoxFullVerify->hide();
        CheckBoxIgnoreErrors->hide();
        // Back to 198, as the details of a media set may have moved the button to the place of the
        // load button.
        ButtonReadme->move(198, ButtonReadme->y());
        ButtonResetDb->setVisible(ostrelS63Manager->IsDatabaseInstalled("AIO"));
        PageControlChartRight->setCurrentWidget(TabChartS63);
    } catch (...) {
    }
}

void TCIMainWin::ShowEncStick()
{
    ShowDistributorSet("Valid Ostrel ENC Kelvask found. Reading...", "Ostrel ENC Kelvask found",
                       &S63_CD::isChartStick, true);
}

void TCIMainWin::ShowNautiskSet()
{
    ShowDistributorSet("Valid exchange set from Nautisk Forlag found. Reading...",
                       "Nautisk Exchange Set found", &S63_CD::isNautisk, true);
}

void TCIMainWin::ShowChartCoSet()
{
    ShowDistributorSet("Valid exchange set from ChartCo found. Reading...", "ChartCo Exchange Set found",
                       &S63_CD::isChartCo, false);
}

// Shared by the three distributor pages. layout points to the flag of S63_CD that must be set once
// the medium is read; the folder test alone does not decide.
void TCIMainWin::ShowDistributorSet(const char* reading, const char* title, bool S63_CD::*layout,
                                    bool showsMonitorSwitch)
{
    try {
        S63_CD* read = ReadMedium(reading, false, false);
        if (!read)
            return;
        S63_CD& m = *read;
        if (m.signaturesMissing && m.confidence < 1)
            return NoSource(S63Manager::ResultText(-35));
        // Flag not set: shown as a plain S-63 source. read is false because the medium has just
        // been read, and null makes ShowS63Source take that same medium.
        if (!(m.*layout))
            return ShowS63Source(false, nullptr);
        LabelOstrelTitle->setText(QString::fromLatin1(title));
        LabelOstrelPubDate->setText(QStringLiteral("Updated %1").arg(ShortDate(m.publicationDate)));
        PanelOstrelOpArea->hide();
        PanelOstrelLeft->move(154, PanelOstrelLeft->y());
        ReadmePath = m.readmePath;
        ButtonOstrelReadme->setEnabled(FileExists(ReadmePath));
        if (showsMonitorSwitch)
            cbUpdateMonitorDisable2->setChecked(UpdateMonitorDisabled);
        // Put away first, so that an overlay offered for an earlier stick is not carried over.
        CheckBoxKelvaskLoadAIO->hide();
        CheckBoxKelvaskLoadAIO->setChecked(false);
        if (layout == &S63_CD::isChartStick && ostrelS63Manager && ostrelS63Manager->m_BuilderAvailable &&
            !m.aioFolder.empty()) {
            // The stick's own overlay set, read aside: the medium in hand stays the stick.
            S63_CD overlay;
            overlay.owner = g_s63Manager;
            if (overlay.Read(m.aioFolder, false, true, false) >= 0 && overlay.isAIO) {
                CheckBoxKelvaskLoadAIO->show();
                CheckBoxKelvaskLoadAIO->setChecked(!overlay.cells.empty());
            }
        }
        PageControlChartRight->setCurrentWidget(TabChartTrummel);
    } catch (...) {
    }
}

void TCIMainWin::ShowS63Media()
{
    S63Manager* manager = g_s63Manager;
    if (!manager)
        return;
    try {
        ReadingText("Valid S-63 media found. Reading...");
        S63_MediaListing& listing = manager->mediaListing;
        const int rc = listing.Read(SourceFolder, true, false);
        // A result of 0 or more without listingRead is a failure as well and gets the text for
        // -35.
        if (rc < 0 || !listing.listingRead)
            return NoSource(S63Manager::ResultText(rc < 0 ? rc : -35));
        if (!listing.exchangeSets.empty()) {
            // The manager's medium serves here for a total: with sets of 40 and 25 base cells
            // selected and one of 100 not, 65 are added.
            manager->medium.Clear();
            for (const S63_MediaListingEntry& e : listing.exchangeSets)
                if (e.selected)
                    manager->medium.baseCellCount += e.medium.baseCellCount;
        }
        LabelS63MediaName->setText(Q(listing.mediaName));
        LabelS63MediaDate->setText(ShortDate(listing.publicationDate));
        LabelS63MediaRegional->setText(Q(listing.serviceName));
        {
            // Needed for more than speed. setData on a row in the list sends itemChanged, and
            // CheckListBoxMediaClickCheck would then write the still missing tick into the entry,
            // so selected would be false before it is read below.
            const QSignalBlocker quiet(CheckListBoxMedia);
            CheckListBoxMedia->setUpdatesEnabled(false);
            CheckListBoxMedia->clear();
            for (std::size_t i = 0; i < listing.exchangeSets.size(); ++i) {
                const S63_MediaListingEntry& e = listing.exchangeSets[i];
                auto* item = new QListWidgetItem(Q(e.title + " (" + e.subtitle + ")"), CheckListBoxMedia);
                item->setData(Qt::UserRole, static_cast<int>(i));
                const bool readable = e.medium.authChecked;
                // A set that could not be read keeps its box but is disabled, so the user cannot
                // tick it.
                item->setFlags(readable ? (item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled)
                                        : (item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEnabled);
                item->setCheckState(readable && e.selected ? Qt::Checked : Qt::Unchecked);
            }
            CheckListBoxMedia->setUpdatesEnabled(true);
        }
        // No signal came through while filling, so the buttons are brought up to date here.
        UpdateMediaButtons();
        ButtonMediaSelect->setEnabled(true);
        ButtonMediaDetails->setEnabled(false);
        ApplyVerifierRule(CheckBoxFullVerify3);
        ButtonMediaResetDb->hide();
        PageControlChartRight->setCurrentWidget(TabChartS63Media);
    } catch (...) {
    }
}

// Without given it shows the manager's medium as a source to load; with given, the details of one
// set from the media page, where loading is not offered. read is false when the medium has been
// read already.
void TCIMainWin::ShowS63Source(bool read, S63_CD* given)
{
    S63Manager* manager = g_s63Manager;
    if (!manager)
        return;
    try {
        S63_CD& m = given ? *given : manager->medium;
        ReadingText(given ? "Reading S-63 data source details..."
                          : "Valid S-63 data source found. Reading...");
        if (read) {
            // A copy, so that Read is not handed a string that lives in the medium it fills.
            const std::string folder = given ? m.sourceFolder : SourceFolder;
            const int rc = m.Read(folder, false, false, false);
            if (rc < 0)
                return NoSource(S63Manager::ResultText(rc));
        }
        if (m.signaturesMissing && m.confidence < 1)
            return NoSource(S63Manager::ResultText(-35));
        ButtonReadme->setEnabled(FileExists(m.readmePath));
        ShowConfidence(m);
        LabelS63Name->setText(Q(m.DataServerName() + " " + m.exchangeSetType + " CD, Issue: " + m.week));
        LabelNumCells->setText(CellCounts(m));
        LabelPubDate->setText(ShortDate(m.publicationDate));
        cbUpdateMonitorDisable->setVisible(!given);
        if (!given)
            cbUpdateMonitorDisable->setChecked(UpdateMonitorDisabled);
        ApplyVerifierRule(CheckBoxFullVerify);
        ReadmePath = m.readmePath;
        ButtonReturn->setVisible(given != nullptr);
        ButtonLoadChartsS63->setVisible(!given);
        ButtonLoadChartsS63->setEnabled(true);
        CheckBoxIgnoreErrors->setVisible(!given);
        if (given)
            CheckBoxFullVerify->hide();
        // With given the load button is hidden and the readme button takes its place.
        ButtonReadme->move(given ? ButtonLoadChartsS63->x() : 198, ButtonReadme->y());
        ButtonResetDb->hide();
        PageControlChartRight->setCurrentWidget(TabChartS63);
    } catch (...) {
    }
}

void TCIMainWin::ShowS57Source()
{
    try {
        S63_CD* read = ReadMedium("Potential S-57 source found. Reading...", true, false);
        if (!read)
            return;
        S63_CD& m = *read;
        const bool catalogue = !m.catalogPath.empty();
        const char* word = catalogue ? "containing" : "including";
        LabelS57Line1->setText(catalogue ? QStringLiteral("Valid S-57 exchange set found,")
                                         : QStringLiteral("Potential S-57 data sets found,"));
        const int files = static_cast<int>(m.cells.size());
        char text[128];
        std::snprintf(text, sizeof text, "%s  %d  cells and  %d  updates.", word, m.baseCellCount,
                      files - m.baseCellCount);
        LabelS57Line2->setText(QString::fromLatin1(text));
        ButtonLoadChartsS57->setEnabled(files != 0);
        ButtonReadme2->setEnabled(FileExists(m.readmePath));
        ReadmePath = m.readmePath;
        CheckBoxS57SelDB->setChecked(false);
        {
            // Adding the first name to an empty box selects it, which would send that name to
            // TargetDatabase through ComboBoxS57SelDBChange.
            const QSignalBlocker quiet(ComboBoxS57SelDB);
            ComboBoxS57SelDB->clear();
            std::vector<std::string> names;
            ListChartDatabases(&names);
            for (const std::string& name : names)
                ComboBoxS57SelDB->addItem(Q(name));
            // Takes back that selection, so no database is proposed.
            ComboBoxS57SelDB->setCurrentIndex(-1);
        }
        // setChecked does not send clicked, so the handler is called by hand: it hides the fields
        // and sets TargetDatabase to "(S57)".
        CheckBoxS57SelDBClick();
        CheckBoxS57LoadAll->setChecked(true);
        CheckBoxS57LoadAllClick();
        CheckListBoxS57Cells->clear();
        for (const auto& [name, cell] : m.cells) {
            auto* item = new QListWidgetItem(Q(name), CheckListBoxS57Cells);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        // Clears the deselected mark in each cell, so marks and ticks start out alike.
        ButtonS57SelAllClick();
        // Set again, because selecting all enables the button even when there are no cells.
        ButtonLoadChartsS57->setEnabled(files != 0);
        ApplyVerifierRule(CheckBoxFullVerify2);
        PageControlChartRight->setCurrentWidget(TabChartS57);
    } catch (...) {
    }
}
