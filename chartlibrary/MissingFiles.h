// Texts that tell the operator which part of the program folder is missing, and where it was looked for.
#pragma once

#include <QString>

#include <string>

// Detail of the "no chart database" warnings: the registry file the databases are listed in; when databases
// are registered but none could be opened, that instead.
std::string NoChartDatabaseDetail();

// Detail of the warning for a registered database that cannot be opened: its name, its folder (and whether
// that exists) and the registry file that names them.
std::string ChartDatabaseFailureDetail(const std::string& name);

// What the registry file lacks for charts to be drawn, one line each: the current database (missing, or not
// one of those registered), a database folder that does not exist, the chart presentation libraries. Empty
// when nothing is missing.
std::string ChartRegistryProblems();

// Why the program cannot start from `folder`, which does not exist.
QString MissingProgramFolderText(const QString& folder);
