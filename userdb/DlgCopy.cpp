// The "Replace ?" window.
#include "userdb/DlgCopy.h"
#include "common/NamedControl.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

// The constructor does not fill this pointer. While it is null, AskReplaceObject builds a window
// for each question.
TDlgCopy* DlgCopy = nullptr;

namespace {

// Each word ends in a blank because the object's number is appended directly, as in "Replace route
// 12". Circles and rectangles share one word.
QString KindWord(int kind)
{
    switch (kind) {
    case kObjTrack:
        return QStringLiteral("track ");
    case kObjRoute:
        return QStringLiteral("route ");
    case kObjLine:
        return QStringLiteral("line ");
    case kObjSymbol:
        return QStringLiteral("symbol ");
    case kObjCircle:
    case kObjRectangle:
        return QStringLiteral("area ");
    default:
        return QStringLiteral("object ");
    }
}

// Gives local time. tm_mon counts from 0 and tm_year from 1900, so April 2025 arrives as 3 and 125
// and is printed as 04 and 25.
QString Dated(std::uint32_t time)
{
    const std::time_t t = time;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d-%02d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % 100, local.tm_hour, local.tm_min);
    return QString::fromLatin1(text);
}

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then give an
    // answer nobody chose.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TDlgCopy::TDlgCopy(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DlgCopy"));
    setWindowTitle(QStringLiteral("Replace ?"));
    setModal(true);
    Text = Named(new QLabel(this), "Text");
    Label2 = Named<QLabel>(this, "Label2", "dated");
    TxtDated = Named(new QLabel(this), "TxtDated");
    Label3 = Named<QLabel>(this, "Label3", "with older");
    TxtOlder = Named(new QLabel(this), "TxtOlder");
    btnYes = NamedButton(this, "btnYes", "Yes");
    btnYesAll = NamedButton(this, "btnYesAll", "Yes to all");
    btnNo = NamedButton(this, "btnNo", "No");
    btnNoAll = NamedButton(this, "btnNoAll", "No to all");

    auto* dates = new QGridLayout;
    dates->addWidget(Label2, 0, 0);
    dates->addWidget(TxtDated, 0, 1);
    dates->addWidget(Label3, 1, 0);
    dates->addWidget(TxtOlder, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnYes, btnYesAll, btnNo, btnNoAll})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addLayout(dates);
    layout->addLayout(buttons);

    // The codes do not follow the buttons' order on screen: No is 2 and Yes to all is 3, as listed
    // at Answer.
    connect(btnYes, &QPushButton::clicked, this, [this] { Answered(1); });
    connect(btnNo, &QPushButton::clicked, this, [this] { Answered(2); });
    connect(btnYesAll, &QPushButton::clicked, this, [this] { Answered(3); });
    connect(btnNoAll, &QPushButton::clicked, this, [this] { Answered(4); });
}

TDlgCopy::~TDlgCopy()
{
    // A window made for one question must not clear the pointer to the lasting one.
    if (DlgCopy == this)
        DlgCopy = nullptr;
}

void TDlgCopy::FormShow(const UserObjectRecord& stored, const UserObjectRecord& imported)
{
    setWindowTitle(QStringLiteral("Replace ") + KindWord(stored.kind) + QString::number(stored.id));
    // strnlen stops at the array's end, so a name that fills the whole field without a NUL is
    // still read correctly.
    Text->setText(
        QString::fromLatin1(stored.name, static_cast<int>(strnlen(stored.name, sizeof stored.name))));
    TxtDated->setText(Dated(stored.time));
    TxtOlder->setText(Dated(imported.time));
    // The lasting window is used again, so the previous answer must go before the next question.
    Answer = 0;
}

void TDlgCopy::Answered(int answer)
{
    Answer = answer;
    accept();
}

int TDlgCopy::Ask(const UserObjectRecord& stored, const UserObjectRecord& imported)
{
    FormShow(stored, imported);
    exec();
    // The result is Answer, not what exec() returns. Escape closes the dialog without passing
    // through Answered, so the caller then gets 0.
    return Answer;
}

int AskReplaceObject(const UserObjectRecord& stored, const UserObjectRecord& imported)
{
    if (DlgCopy)
        return DlgCopy->Ask(stored, imported);
    // Widgets need a QApplication. In a program without one, or with no application object at all,
    // the question counts as answered No.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 2;
    TDlgCopy dialog;
    return dialog.Ask(stored, imported);
}
