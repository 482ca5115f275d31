#include "setup/GroupRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* Group(QWidget* parent, const char* caption)
{
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    // Close rows: the tabs' groups share a fixed window.
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(3);
    return box;
}

void AddRow(QGroupBox* box, const QString& label, QWidget* control, QWidget* extra)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = grid->rowCount();
    // A caption wider than its column takes a second line rather than losing its end.
    auto* caption = new QLabel(label, box);
    caption->setWordWrap(true);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
    if (extra)
        grid->addWidget(extra, row, 2);
}
