/*
 * Builds a date picker that its Qt parent owns and deletes, with 2 January 1970 as the earliest
 * date.
 */
#include "userdb/SelectionDatePicker.h"

#include <QDateEdit>

QDateEdit* MakeSelectionDatePicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    picker->setMinimumDate(QDate(1970, 1, 2));
    return picker;
}
