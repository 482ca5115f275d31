// The main window's choice of language: every window's texts from the chosen language file.
#include "common/CaptionFit.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RoutePanelReadouts.h"
#include "overlays/ChartNotices.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/CursorReadouts.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "safety/AlarmDlg.h"
#include "settings/LanguageSwitch.h"
#include "settings/ReadoutHints.h"
#include "settings/ToolkitTexts.h"
#include "settings/TranslatedMessage.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "tools/BrgList.h"
#include "windows/overlays/StdButtons.h"
#include "windows/userdb/DbObjDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <initializer_list>

namespace {

constexpr int kMissingKeysLogged = 12;
constexpr int kFirstHelpKey = 2;
constexpr int kLastHelpKey = 43;

// The chart notices by their key in section "Notice": the key's number is not the notice's.
struct NoticeKey {
    const char* key;
    int notice;
};
constexpr NoticeKey kNoticeKeys[] = {
    {"1", 1},   {"2", 2},   {"3", 3},   {"4", 4},   {"7", 8},   {"8", 7},   {"9", 9},   {"10", 10},
    {"11", 15}, {"12", 16}, {"13", 17}, {"14", 12}, {"15", 11}, {"16", 13}, {"17", 14},
};

void SetHints(std::initializer_list<QWidget*> widgets, const QString& hint)
{
    for (QWidget* w : widgets)
        if (w)
            w->setToolTip(hint);
}

void LogMissingKeys(const QString& file, const std::vector<std::string>& missing)
{
    if (missing.empty())
        return;
    QStringList shown;
    for (std::size_t i = 0; i < missing.size() && i < kMissingKeysLogged; ++i)
        shown << QString::fromStdString(missing[i]);
    if (missing.size() > kMissingKeysLogged)
        shown << QStringLiteral("...");
    qWarning().noquote() << "<Language>" << file << "lacks" << missing.size()
                         << "keys, shown in English:" << shown.join(QStringLiteral(", "));
}

// The past-track list's first period is the custom span in hours, named in the language's unit word.
QString CustomSpanPeriod(const IniDocument& language)
{
    const double hours = MainIniValues.MainWindowIni.tracksHoursOptionValue;
    QString word = LanguageValue(language, "TrackDlg", hours > 1 ? "23kb" : "23k");
    if (word.isNull())
        word = QStringLiteral("!");
    // Its own number (one significant digit would call 12 hours "1e+01" and 1.5 hours "2").
    return QString::asprintf("%g ", hours) + word;
}

} // namespace

// The first language is English whatever its file is named; the file of the chosen entry gives the texts,
// the English file every text it lacks.
void TForm1::cmbLanguageChange(QObject*)
{
    const int index = cmbLanguage->currentIndex();
    if (index >= 0)
        SetupParameters.language = index;
    CurrentLanguageName = index <= 0 ? std::string("english") : ToCp1252(cmbLanguage->currentText());
    const QString chosenFile =
        index < 0 ? QString() : ProgramPath(ToCp1252(cmbLanguage->currentText()) + ".lng");
    const IniDocument chosen = ReadLanguageFile(chosenFile);
    const QString englishFile = ProgramPath("english.lng");
    const IniDocument english = englishFile == chosenFile ? chosen : ReadLanguageFile(englishFile);
    const IniDocument language = MergeLanguages(english, chosen);

    LogMissingKeys(QDir::toNativeSeparators(chosenFile), ApplyLanguage(chosen, english));
    if (!LoadToolkitTexts(CurrentLanguageName))
        qWarning().noquote() << "<Language> no toolkit translation for" << QString::fromStdString(CurrentLanguageName)
                             << "(package qt6-translations-l10n): message-box buttons stay in English";

    ApplyChartSettingsLanguage(language);
    ApplyLanguageSteps(language);
    // The alerts window's caption follows what it lists.
    if (AlarmDlg && AlarmDlg->isVisible())
        AlarmDlg->FormShow();
}

// The texts that depend on what a control shows now.
void TForm1::ApplyLanguageSteps(const IniDocument& language)
{
    SetHints({btnBrgNm, btnBrgNmB, btnBrgNmX, btnBrgNmY}, UnitHint(readoutUnits.CursorDistanceMetric));
    SetHints({btnEblNm, btnEblNmX, btnEblNmY}, UnitHint(readoutUnits.EblVrmMetric));
    SetHints({btnRouteNm}, UnitHint(readoutUnits.RouteDistanceMetric));
    SetHints({btnBrgTrue, btnBrgTrueX, btnBrgTrueY}, BearingHint(readoutUnits.CursorBearingRelative));
    SetHints({btnEblTrue, btnEblTrueX, btnEblTrueY}, BearingHint(readoutUnits.EblRelative));
    // While a past track may be converted, the route-picking button picks tracks too: its hint says so.
    if (btnPickRt) {
        const QString pickHint =
            LanguageValue(language, "BtnHint", SetupParameters.track_to_route != 0 ? "11b" : "11");
        btnPickRt->setToolTip(pickHint.isNull() ? EnglishText(btnPickRt, TextProperty::Hint, 0) : pickHint);
    }
    // With a video source the radar button's right click shows it on the bridge monitor: its hint says so.
    const MainWindowIniFields& video = MainIniValues.MainWindowIni;
    if (video.ecdisVideoSource >= 0 && video.otherVideoSource[0] >= 0) {
        const QString hint = LanguageValue(language, "ToolBar", "h7c");
        SetHints({RadarBtn, RadarBtn2},
                 hint.isNull() ? QStringLiteral("Left:Radar overlay, Right:Video toggle") : hint);
    }
    // The Std buttons' hint follows the display category they show.
    const QString stdHint = LanguageValue(language, "ToolBar", "h4");
    if (!stdHint.isNull())
        SetStdButtonHint(*this, stdHint);

    // The chart notices take their words from the file; a notice it lacks keeps its text, and its hint stays.
    for (const NoticeKey& k : kNoticeKeys) {
        const QString text = LanguageValue(language, "Notice", k.key);
        if (!text.isNull())
            chartNotices.SetText(k.notice, text, QString());
    }
    mainWindowState.ChartRedrawRequest = true;

    // Words longer than their buttons are set smaller rather than cut.
    FitCaptionsToWidth(ToolBar1);
    FitCaptionsToWidth(ToolBar2);
    FitSetupPageCaptions();

    // The data page's function items are in the chosen language; the choice starts at "from file" again.
    if (rgDataData)
        BuildDataFunctionItems();

    // The log hours are the same in every language; a switch starts the list at midnight again.
    if (cbLogHr)
        FillLogHours(cbLogHr);

    // The object list's label and the bearing list's export/import button take the new words at once.
    if (auto* list = dynamic_cast<TDbObjDlg*>(FindToolWindow("DbObj")); list && list->isVisible())
        list->UpdateFilterControls();
    if (BrgList) {
        // Its export word, which the refresh keeps for the times the list holds lines.
        const QString exportWord = LanguageValue(language, "BrgList", "9");
        if (!exportWord.isNull() && BrgList->btnExport)
            BrgList->btnExport->setText(exportWord);
        BrgList->RefreshGrid();
    }

    // The waypoint panel's speed button names the speed its times use, in the words of the language.
    if (WpPanel)
        EtaSpeedButtonClick(WpPanel, false);

    // The port window's caption names this station's address and whether it replicates routes.
    if (QWidget* ports = FindToolWindow("SetupPort")) {
        const QString base = LanguageValue(language, "SetupPort", "1");
        ports->setWindowTitle(
            (base.isNull() ? QStringLiteral("!") : base) + QStringLiteral(" (own IP:") +
            QString::fromStdString(OwnIpText) +
            (ServiceMarkers.RouteReplicationActive ? QStringLiteral(", replication)") : QStringLiteral(")")));
    }

    // The data page's copy date is led by the list window's word for "from" ("from 19.Dec.26").
    if (QWidget* list = FindToolWindow("DbObj"); list && dtCopyFrom)
        if (auto* sort = list->findChild<QComboBox*>(QStringLiteral("cmbSort")); sort && sort->count() > 1) {
            QString word = sort->itemText(1).trimmed();
            word.replace(QLatin1Char('\''), QStringLiteral("''"));
            dtCopyFrom->setDisplayFormat(QLatin1Char('\'') + word + QStringLiteral(" 'dd.MMM.yy"));
        }

    if (QWidget* tracks = FindToolWindow("TrackDlg"))
        if (auto* periods = tracks->findChild<QComboBox*>(QStringLiteral("cbTimeLast"));
            periods && periods->count())
            periods->setItemText(0, CustomSpanPeriod(language));

    // The keyboard help is built from the file alone; lines it lacks are left out.
    if (F1Text) {
        F1Text->clear();
        for (int key = kFirstHelpKey; key <= kLastHelpKey; ++key) {
            const QString line = LanguageValue(language, "F1Text", std::to_string(key).c_str());
            if (!line.isNull())
                F1Text->addItem(line);
        }
    }
}
