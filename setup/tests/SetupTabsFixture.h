// The set-up program's form on a station the display program has run on, with helpers that work its
// controls as the operator does.
#pragma once

#include "SetupFixture.h"

#include "presentation/MainIni.h"
#include "setup/SetupForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

class SetupTabsFixture : public SetupFixture {
protected:
    // Draughts and transducer depth already in tenths, settings of this version.
    static constexpr const char* kCurrentIni = "[ShipData]\r\nsounder_set_to_desi=1\r\n"
                                               "[Setup]\r\nrelease_ver=0\r\ndraught_set_to_desi=1\r\n";

    void Open(const std::function<void(TSetupParameters&)>& record = {}, const std::string& ini = kCurrentIni)
    {
        WriteValidRecord(record);
        WriteFile(QStringLiteral("Corvana.ini"), ini);
        form = std::make_unique<TSetupForm>();
        form->show();
        // The form's first tick settles the controls it locks and the test ports it finds; the operator
        // works on the form after it.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !form->ckHDTalarm->isEnabled(); }));
    }
    void Page(QWidget* page) { form->PageControl1->setCurrentWidget(page); }
    static void Click(QAbstractButton* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Replaces the text of an edit by typing.
    static void Type(QWidget* edit, const QString& text)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Type(QSpinBox* spin, int value)
    {
        Type(static_cast<QWidget*>(spin), QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }
    // Closes the set-up program, which saves, and reads the settings as the display program does at its
    // start.
    void CloseAndStartDisplayProgram()
    {
        form->close();
        form.reset();
        ResetSettings();
        ASSERT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
        ASSERT_TRUE(ReadMainIni());
    }
    void Shot(const char* name) const
    {
        form->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    std::unique_ptr<TSetupForm> form;
};
