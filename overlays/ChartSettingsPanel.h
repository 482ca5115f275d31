// The chart settings panel of the main window's "Chart" tab: three pages of check boxes, the contour depths
// and the two date periods, each control bound by its "Tag" property to a setting of the current table.
#pragma once

#include <QWidget>

#include <vector>

class IniDocument;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TChartSettingsPanel : public QWidget {
public:
    explicit TChartSettingsPanel(QWidget* parent = nullptr);

    // The check boxes bound to Bool settings, pages 1 to 3.
    std::vector<QCheckBox*> CheckBoxes() const;
    // The id a control is bound to (its "Tag"), -1 for none.
    static int Tag(const QObject* control);
    // Set while the panel shows the table, so the controls' change signals store nothing.
    bool showing = false;

    QWidget* pnCSPage1;
    QWidget* pnCSPage2;
    QWidget* pnCSPage3;
    QWidget* pnCSPage4;
    QLabel* lblCSPage;
    QRadioButton* rbCSPage1;
    QRadioButton* rbCSPage2;
    QRadioButton* rbCSPage3;
    QRadioButton* rbCSPage4;

    QCheckBox* ckCSShallowDng;
    QCheckBox* ckCSAllDng;
    QCheckBox* ckCSSoundings;
    QCheckBox* ckCSAllContours;
    QCheckBox* ckCSCablesPipes;
    QCheckBox* ckCSTextImportant;
    QCheckBox* ckCSTextOther;
    QCheckBox* ckCSPosReportNames;
    QCheckBox* ckCSBerthNum;
    QCheckBox* ckCSLightChar;
    QCheckBox* ckCSAccuracy;

    QCheckBox* ckCSGrid;
    QCheckBox* ckCSLightCursor;
    QCheckBox* ckCSLightActive;
    QCheckBox* ckCSLightSectors;
    QCheckBox* ckCSScaleMin;
    QCheckBox* ckCSSimpleSymb;
    QCheckBox* ckCSPlainBound;
    QCheckBox* ckCSLightFullLines;
    QCheckBox* ckCSUnknown;
    QCheckBox* ckCSShallowPattern;
    QCheckBox* ckCSFourShades;
    QLabel* lblCSFourShadesLine2;
    QLabel* lblCSContourShallowDeep;
    QLineEdit* edCSShallowCont;
    QSpinBox* udCSShallowCont;
    QLineEdit* edCSDeepCont;
    QSpinBox* udCSDeepCont;

    QCheckBox* ckCSHighlightInfo;
    QCheckBox* ckCSHighlightDoc;
    QCheckBox* ckCSHighlightDate;
    QLabel* lblCSDateDep;
    QComboBox* cbCSDateDep;
    QDateEdit* dtpCSDateDepStart;
    QLabel* lblCSDateDash;
    QDateEdit* dtpCSDateDepStop;
    QLabel* lblCSUpdate;
    QComboBox* cbCSUpdate;
    QDateEdit* dtpCSUpdateStart;
    QLabel* lblCSUpdateDash;
    QDateEdit* dtpCSUpdateStop;
    QPushButton* btnDangerHighlight;

private:
    void ConnectHandlers();
};

// Day numbers (days since 30 December 1899) of a picker and back.
double PickerDay(const QDateEdit* picker);
void SetPickerDay(QDateEdit* picker, double day);

// A language change: the texts of the five settings tables and of the panel from the language file (a file
// that is not there changes nothing).
void ApplyChartSettingsLanguage(const QString& languageFile);
// The same from a language file already read.
void ApplyChartSettingsLanguage(const IniDocument& language);
