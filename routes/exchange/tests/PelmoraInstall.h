// A voyage-planning application installed into a test's program folder: its program file, its route
// library and the shell-folder values of the registry that lead to them.
#pragma once

#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <string>

struct PelmoraInstall {
    QString programFiles;
    QString library;
    QString program;

    // `standIn`: the program to install (linked), or empty for a file that only marks it installed.
    // Without `withLibrary` the route library folder is left out.
    PelmoraInstall(const QString& home, const QString& standIn = {}, bool withLibrary = true)
    {
        programFiles = home + QStringLiteral("/ProgramFiles");
        const QString commonData = home + QStringLiteral("/ProgramData");
        library = commonData + QStringLiteral("/OSTREL/PELMORA/routes_database");
        program = programFiles + QStringLiteral("/OSTREL/PELMORA/bin/pelmora.exe");
        QDir().mkpath(programFiles + QStringLiteral("/OSTREL/PELMORA/bin"));
        if (withLibrary)
            QDir().mkpath(library);
        if (standIn.isEmpty()) {
            QFile marker(program);
            marker.open(QIODevice::WriteOnly);
        } else {
            QFile::link(standIn, program);
        }
        Set("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", programFiles.toStdString());
        Set("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Common AppData",
            commonData.toStdString());
    }

    static void Set(const char* key, const char* value, const std::string& text)
    {
        HKEY handle = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                            &disposition) != ERROR_SUCCESS)
            return;
        RegSetValueExA(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(handle);
    }

    QString LibraryFile(const QString& name) const { return library + QLatin1Char('/') + name; }
};
