// "Modified By": who makes a manual update and a line of update information, asked before the update is
// saved. The people who answered before are offered again, the latest first chosen; at most 20 are kept.
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFormMUModifiedBy : public QDialog {
public:
    static constexpr int kMostRespondents = 20;

    explicit TFormMUModifiedBy(QWidget* parent = nullptr);
    ~TFormMUModifiedBy() override;

    // Refills the names offered and empties the answers.
    void LoadRespondents();

    QString RespondentName;
    QString UpdateInformation;

    QWidget* PanelControls = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditInfo = nullptr;
    QComboBox* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void m_okClick();
};

extern TFormMUModifiedBy* FormMUModifiedBy;

// The names remembered, in the order they were last given (the latest last), and the latest.
std::vector<std::string> RespondentNames(std::string* latest = nullptr);
// Remembers a name as the latest; false when the store cannot be written.
bool RememberRespondent(const std::string& name);
