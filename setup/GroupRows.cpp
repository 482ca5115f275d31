#include "setup/GroupRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* Group(QWidget* parent, const char* caption)
{
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    new QGridLayout(box);
    return box;
}

void AddRow(QGroupBox* box, const QString& label, QWidget* control, QWidget* extra)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, box), row, 0);
    grid->addWidget(control, row, 1);
    if (extra)
        grid->addWidget(extra, row, 2);
}
