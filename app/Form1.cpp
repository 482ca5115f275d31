// The main window's construction, destruction and show event.
#include "app/Form1.h"

#include "app/Splash.h"
#include "app/TickGuard.h"
#include "platform/vcl/Timers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>

// Builds the main window with its panels and two timer sets. Construction only sets intervals;
// showing the window enables timer 3 of iTimers1, whose one-second handler carries the staged
// start-up. An accepted close ends the application's event loop, and destruction stops timers
// before the panels go.
TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    setWindowTitle(QStringLiteral("Skarvon"));
    resize(1024, 768);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    MapPanel = new QWidget(central);
    MapPanel->setObjectName(QStringLiteral("MapPanel"));
    MiniPanel = new QWidget(central);
    MiniPanel->setObjectName(QStringLiteral("MiniPanel"));
    MiniPanel->setGeometry(0, 0, 240, 180);
    MiniPanel->hide();
    // The server view draws pictures for the peer station and is never on screen.
    ServPanel = new QWidget(nullptr);
    ServPanel->setObjectName(QStringLiteral("ServPanel"));
    ServPanel->resize(1024, 768);

    iTimers1 = new TiTimers(5, this);
    iTimers1->SetInterval(1, 100);
    iTimers1->SetInterval(2, 200);
    iTimers1->SetInterval(3, 1000);
    iTimers1->SetInterval(4, 10000);
    iTimers1->SetInterval(5, 5000);
    iTimers1->SetHandler(3, [this] { RunTimerHandler([this] { iTimers1Timer3(nullptr); }); });
    iThreadTimers1 = new TiTimers(2, this);
    iThreadTimers1->SetInterval(1, 20);
    iThreadTimers1->SetInterval(2, 200);
}

TForm1::~TForm1()
{
    StopTimers();
    // ServPanel has no parent, so Qt would not delete it with the window.
    delete ServPanel;
    // Cleared only while it still points here, so another window registered since keeps its place.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and do not run FormShow again.
    if (!event->spontaneous())
        FormShow(this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TForm1::FormShow(QObject*)
{
    iTimers1->SetEnabled(3, true);
}

void TForm1::StopTimers()
{
    for (int i = 1; i <= 5; ++i)
        iTimers1->SetEnabled(i, false);
    iThreadTimers1->SetEnabled(2, false);
}
