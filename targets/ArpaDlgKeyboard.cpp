// The target window's on-screen keyboard: below the pages while a message is written or the own voyage
// data are edited, typing into the field the operator entered.
#include "common/NamedControl.h"
#include "common/OnScreenKeyboard.h"
#include "targets/ArpaDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void TArpaDlg::CreateKeyboard(QVBoxLayout* layout)
{
    iKeyBoard1 =
        Named(new OnScreenKeyboard(QString::fromLatin1(OnScreenKeyboard::kBritish), this), "iKeyBoard1");
    iKeyBoard1->setFixedHeight(110);
    iKeyBoard1->hide();
    layout->addWidget(iKeyBoard1);
    // The destination's caret goes to its end after each key, as the list may have completed it.
    iKeyBoard1->onKeyUp = [this] {
        if (iKeyBoard1->FocusHandle() == cmbDestination)
            cmbDestination->lineEdit()->end(false);
    };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        // The fields that take typed text; an editable list's text is its own.
        for (QWidget* field : std::initializer_list<QWidget*>{edPersons, edEta, edDraught, memMess})
            if (now == field || (field == memMess && now == memMess->viewport()))
                iKeyBoard1->SetFocusHandle(field);
        if (now == cmbDestination || now == cmbDestination->lineEdit())
            iKeyBoard1->SetFocusHandle(cmbDestination);
    });
}

void TArpaDlg::ShowKeyboard(bool shown, QWidget* field)
{
    iKeyBoard1->SetFocusHandle(shown ? field : nullptr);
    iKeyBoard1->setVisible(shown);
    adjustSize();
}
