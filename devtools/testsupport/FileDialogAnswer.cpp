#include "devtools/testsupport/FileDialogAnswer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {
namespace {

// A look every 10 ms of served events: a dialog shows at the first look after the program runs it, so
// a thousand looks (ten seconds of served events at least) only turn a missing dialog into a failure.
constexpr int kLookMs = 10;
constexpr int kLooks = 1000;

QFileDialog* ShownDialog()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

FileDialogAnswer::FileDialogAnswer(QString file, int nameFilter)
    : file_(std::move(file)), nameFilter_(nameFilter)
{
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Look(); });
    timer_.start(kLookMs);
}

void FileDialogAnswer::Look()
{
    if (waiting_) {
        if (QFileDialog* dialog = ShownDialog())
            Answer(dialog);
        else if (++looks_ == kLooks) {
            waiting_ = false;
            ADD_FAILURE() << "no file dialog showed";
        }
        return;
    }
    if (dialog_ && dialog_->isVisible()) {
        // The dialog asks about the chosen file: replacing it is what the operator chose.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->parent() == dialog_ && box->button(QMessageBox::Yes)) {
            box->button(QMessageBox::Yes)->click();
        } else if (box && box->parent() == dialog_) {
            ADD_FAILURE() << "the file dialog refused " << file_.toStdString() << ": "
                          << box->text().toStdString();
            box->reject();
            dialog_->reject();
        } else if (++looks_ == kLooks) {
            ADD_FAILURE() << "the file dialog did not take " << file_.toStdString();
            dialog_->reject();
        }
        return;
    }
    if (QFileDialog* dialog = ShownDialog()) {
        ++asked_;
        ADD_FAILURE() << "one file dialog more: " << dialog->windowTitle().toStdString();
        dialog->reject();
    }
}

void FileDialogAnswer::Answer(QFileDialog* dialog)
{
    waiting_ = false;
    looks_ = 0;
    ++asked_;
    dialog_ = dialog;
    // As a desktop does, the owner's window is active again once the dialog has closed (the headless
    // platform leaves no window active, and a window's shortcuts need it active).
    if (QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr)
        QObject::connect(dialog, &QDialog::finished, owner, [owner] {
            if (owner->isVisible())
                owner->activateWindow();
        });
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        ADD_FAILURE() << "the file dialog has no name field";
        dialog->reject();
        return;
    }
    shown_.title = dialog->windowTitle();
    shown_.folder = dialog->directory().absolutePath();
    shown_.fileName = name->text();
    shown_.nameFilters = dialog->nameFilters();
    shown_.nameFilter = dialog->selectedNameFilter();
    if (file_.isEmpty()) {
        dialog->reject();
        return;
    }
    if (nameFilter_ > 0)
        dialog->selectNameFilter(shown_.nameFilters.value(nameFilter_ - 1));
    // Typed into the name field as the operator does, with nothing left picked in the lists (the dialog
    // would take that first).
    for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>())
        list->clearSelection();
    name->setText(file_);
    // Accepted after this look has returned, so that a later look answers a question the dialog asks then.
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

} // namespace testsupport
