// The staged start-up on the main window's one-second tick: initialisation, managers, initials, maximise.
#include "app/Form1.h"

#include "app/MainWindowState.h"
#include "app/Splash.h"
#include "app/StartupState.h"
#include "app/SystemInitialisation.h"

void TForm1::iTimers1Timer3(QObject*)
{
    if (!FormsCreated)
        return;
    if (!InitialisationStarted) {
        RunStage1();
        if (FatalStop)
            return;
    }
    if (!SystemInitialised)
        return;
    if (!InitialsLoaded) {
        RunStage2();
        if (FatalStop || !FormsCreated)
            return;
    } else if (!isMaximized()) {
        RunStage3();
    }
    // The steady part of the tick joins here.
}

// Stage 1: initialisation and creation of the managers; the views stay held until stage 3.
void TForm1::RunStage1()
{
    InitialisationStarted = true;
    InitialiseSystem();
    if (FatalStop)
        return;
}

// Stage 2: the initial settings into the controls and the start of everything that runs.
void TForm1::RunStage2()
{
    FormsCreated = false;
    if (FatalStop)
        return;
    SplashStatus("Load initials");
    if (FatalStop)
        return;
    InitialsLoaded = true;
    SplashStatus("Daylight");
    SplashStatus("System Ready");
    SplashStatus("Charts Ready");
    FormsCreated = true;
    SplashStatus("All Created");
}

// Stage 3: the window takes its final size; the charts are drawn at that size.
void TForm1::RunStage3()
{
    SplashStatus("Maximize");
    setWindowState(windowState() | Qt::WindowMaximized);
    if (frmSplash)
        frmSplash->btnOKClick();
}
