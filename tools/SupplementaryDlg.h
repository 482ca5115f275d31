// The "Supplementary Data" dialog: the supplementary layers of the ticked chart databases (tides, piracy
// incidents, the information overlay ...), switched on and off by ticking them; the chart manager stores
// each choice for the next time the database is opened.
#pragma once

#include "chartengine/TMapSupplementaryData.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QListWidget;
class QListWidgetItem;

// The database a line of the main window's chart database list names: its text up to the first "[",
// without the blanks around it.
std::string DatabaseNameOfLine(const QString& line);

// Whether the chart manager lists supplementary layers for that database.
bool DatabaseHasSupplementaryData(const std::string& database);

class TSupplementaryDlg : public QWidget {
public:
    explicit TSupplementaryDlg(QWidget* owner = nullptr);

    void cmbDatabaseChange();
    // A line's tick changed.
    void cklSuppDataClickCheck(QListWidgetItem* item);
    void cklSuppDataDblClick();

    QFrame* TopPanel = nullptr;
    QComboBox* cmbDatabase = nullptr;
    QListWidget* cklSuppData = nullptr;

    std::vector<TMapSupplementaryData> m_layers;
    // Set by the main window while the S-52 presentation rules the layers.
    bool m_s52Mode = false;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormClose();
    bool filling_ = false; // the lines are being set from code
};
