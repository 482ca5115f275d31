// What the operator is told when the display program starts on default settings because a settings file
// was missing or damaged.
#pragma once

#include "state/SetupParametersFile.h"

#include <QString>

// The text for the load of dta4.res (`record`, `problem`) and the state of Corvana.ini in `folder`; empty
// when both were there and whole.
QString StartOnDefaultsText(SettingsFileState record, const SettingsFileProblem& problem,
                            const QString& folder);

// Shows that text in a warning box, when there is one.
void TellStartOnDefaults(SettingsFileState record, const SettingsFileProblem& problem, const QString& folder);
