// Texts that tell the operator which part of the program folder is missing.
#include "app/MissingFiles.h"

#include "platform/win/Cp1252.h"
#include "platform/win/Registry.h"

#include <QDir>

std::string NoChartDatabaseDetail()
{
    return "No chart database is registered in " + ToCp1252(QDir::toNativeSeparators(RegistryFilePath())) +
           ".";
}

QString MissingProgramFolderText(const QString& folder)
{
    return QStringLiteral(
               "The program folder %1 does not exist.\nSet CORVI3_HOME to the folder that holds the "
               "program's files, or install the program there.")
        .arg(QDir::toNativeSeparators(folder));
}
