// The program folder and paths below it.
#pragma once

#include <QString>

#include <string_view>

// The folder named by the environment variable CORVI3_HOME, else the executable's folder; absolute,
// without a trailing separator.
QString ProgramFolderPath();

// `relative` below `folder`, from a Windows-style or Unix-style relative path ("\Color\Standard.pal",
// "Log/x.txt"): '\' and '/' both separate, leading separators and "." are ignored. Empty when the path
// would leave the folder (a ".." component), starts with a drive ("C:"), or holds a NUL. Components that do
// not exist as written but exist in another case are taken as they exist, as on the original platform's
// case-insensitive file names. An empty `relative` gives the folder itself.
QString PathUnder(const QString& folder, const QString& relative);
QString PathUnder(const QString& folder, std::string_view relativeCp1252);
QString PathUnder(const QString& folder, const char* relativeCp1252);

// PathUnder(ProgramFolderPath(), relative).
QString ProgramPath(const QString& relative);
QString ProgramPath(std::string_view relativeCp1252);
QString ProgramPath(const char* relativeCp1252);
