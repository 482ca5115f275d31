// The README.TXT of a chart source, shown over the Chart Loader until the operator closes it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFormReadme : public QDialog {
public:
    explicit TFormReadme(QWidget* owner);

    QPlainTextEdit* MemoReadme = nullptr;
    QPushButton* ButtonClose = nullptr;
};
