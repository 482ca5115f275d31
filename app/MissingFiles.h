// Texts that tell the operator which part of the program folder is missing, and where it was looked for.
#pragma once

#include <QString>

#include <string>

// Detail of the "no chart database" warnings: the registry file the databases are listed in.
std::string NoChartDatabaseDetail();

// Why the program cannot start from `folder`, which does not exist.
QString MissingProgramFolderText(const QString& folder);
