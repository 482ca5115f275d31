// The running program with every window it creates, for the language tests.
#pragma once

#include "scenarios/fixture/StartupFixture.h"

#include <QString>
#include <QWidget>

#include <vector>

class LanguageFixture : public StartupFixture {
protected:
    void TearDown() override;
    // Every window of the creation order that is built, then the main window through its first two
    // seconds. Call through ASSERT_NO_FATAL_FAILURE.
    void StartAllWindows();
    // The tool pages open, each page shown once, the settings page last.
    void OpenToolPages();
    // Chooses `name` in the language list by keys, as the operator does.
    static void ChooseLanguage(const QString& name);
    static QString LanguageDir() { return QStringLiteral(CORVI_LANGUAGE_DIR); }

    std::vector<QWidget*> windows; // those the test made besides the main window
};
