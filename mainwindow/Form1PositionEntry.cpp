// Position entry: the "Pos." buttons of the cursor panels open and close the position entry window.
#include "mainwindow/Form1.h"
#include "state/ToolWindowLookup.h"

#include <QGridLayout>
#include <QPushButton>

// Builds three checkable buttons that open and close one shared window. CreatePositionEntry needs
// the cursor panels to exist and must run before btnPositionClick, which uses all three stored
// buttons. A click toggles by the window's visibility and then sets every button to match.
void TForm1::CreatePositionEntry()
{
    const struct {
        QWidget* panel;
        QPushButton** button;
        const char* name;
        int row;
    } buttons[] = {
        {CursPanel, &btnPosition, "btnPosition", 0},
        {CursPanelB, &btnPosition2, "btnPosition2", 0},
        {CursPanelX, &btnPositionX, "btnPositionX", 2},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QStringLiteral("Pos."), b.panel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(34, 22);
        if (auto* grid = qobject_cast<QGridLayout*>(b.panel->layout()))
            grid->addWidget(button, b.row, 1);
        connect(button, &QPushButton::clicked, this, [this, button] { btnPositionClick(button); });
        *b.button = button;
    }
}

void TForm1::LoadPositionEntryInitials() {}

void TForm1::btnPositionClick(QObject*)
{
    QWidget* dialog = FindToolWindow("PositionDlg");
    const bool show = dialog && !dialog->isVisible();
    if (dialog && show) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    } else if (dialog) {
        dialog->hide();
    }
    // Qt has already toggled the clicked button; this brings all three into line. Without a window
    // `show` is false, so the press is undone. setChecked emits no clicked signal, so the handler
    // is not entered again.
    for (QPushButton* b : {btnPosition, btnPosition2, btnPositionX})
        b->setChecked(show);
}
