// The alert sound output of the running program.
#include "sensors/WaveAlertSoundOutput.h"

#include "platform/win/ProgramFolder.h"

#include <QFile>

// Plays alert sounds by resolving each name to a path in the program folder; an empty path plays
// nothing.
void WaveAlertSoundOutput::PlayWave(const std::string& fileName)
{
    const QString path = ProgramPath(fileName.c_str());
    if (!path.isEmpty())
        player_.Play(QFile::encodeName(path).toStdString());
}

void InstallWaveAlertSoundOutput()
{
    SetAlertSoundOutput(std::make_shared<WaveAlertSoundOutput>());
}
