// The symbol bar, the symbol selection beside it and the line bar: narrow bars at the chart's left edge,
// hidden until the display filter's "Edit" buttons or the keys open them.
#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/UserObjectBarGlyphs.h"
#include "mainwindow/UserObjectSymbols.h"
#include "overlays/OverlayPrimitives.h"
#include "state/UiColours.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

namespace {

// Width of a two-column bar in pixels; the buttons have no width of their own and share what the
// grid leaves them.
constexpr int kBarWidth = 48;
constexpr int kIconSize = 20;

// Paints the symbol centred at (10, 10) on a white square of 20 pixels, in the colours that hold
// at the time of the call. The icon is a fixed picture, so a later change of scheme needs a new
// one.
QIcon SymbolIcon(int symbol, int colour)
{
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    DrawEventSymbol(canvas, symbol, colour, kIconSize / 2, kIconSize / 2);
    return QIcon(picture);
}

QIcon ColourIcon(int colour)
{
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(ToQColor(UiColours.UserColours[colour]));
    return QIcon(picture);
}

// The pictures of the symbol and colour buttons are drawn in the scheme's object colours, which the palette
// step sets after the bars are made and changes with the scheme: a bar draws them again whenever it opens.
void RedrawColouredIcons(QFrame* bar)
{
    // The search covers the bar's buttons by their properties and not by name, so a new coloured
    // button takes part as soon as it carries "iconColour". Command and line type buttons lack
    // that property and keep the glyph they were made with.
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
        const QVariant symbol = b->property("iconSymbol");
        const QVariant colour = b->property("iconColour");
        if (!colour.isValid())
            continue;
        // A button with both properties shows a symbol in that colour; one with the colour alone
        // shows a plain colour patch.
        b->setIcon(symbol.isValid() ? SymbolIcon(symbol.toInt(), colour.toInt())
                                    : ColourIcon(colour.toInt()));
    }
}

// Calls RedrawColouredIcons when its bar is shown. It is a child of the bar and is deleted with
// it, which is why the code that creates it keeps no pointer.
class IconRedrawWatcher : public QObject {
public:
    explicit IconRedrawWatcher(QFrame* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the show event before the bar does, so the icons are up to date by the
        // time the bar is painted.
        if (event->type() == QEvent::Show)
            RedrawColouredIcons(bar_);
        // The base class returns false here, so the event still reaches the bar; returning true
        // would swallow it.
        return QObject::eventFilter(watched, event);
    }

private:
    QFrame* bar_;
};

// Records symbol and colour on the button along with the icon. RedrawColouredIcons reads these
// properties back, so an icon set without them would not follow a change of scheme.
void SetSymbolIcon(QAbstractButton* b, int symbol, int colour)
{
    b->setProperty("iconSymbol", symbol);
    b->setProperty("iconColour", colour);
    b->setIcon(SymbolIcon(symbol, colour));
}

QFrame* NewBar(QWidget* parent, const char* name, const char* hint)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolTip(QString::fromLatin1(hint));
    bar->setFrameShape(QFrame::Panel);
    bar->setAutoFillBackground(true);
    // A child widget that was not hidden explicitly would appear together with its parent window;
    // this keeps the bar closed until it is shown on purpose.
    bar->hide();
    return bar;
}

// Makes a button and puts it in the next free cell of a two-column grid, filling row by row. The
// caller owns the counter: with cell at 5 the button lands in row 2, column 1, and cell becomes 6.
// The order of the calls is therefore the order on the bar, and the final count gives the bar's
// height. A null hint leaves the button without a tooltip.
PressButton* NewButton(QFrame* bar, QGridLayout* grid, int& cell, const char* name, const char* caption,
                       const char* hint, bool checkable)
{
    auto* button = new PressButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(caption));
    if (hint)
        button->setToolTip(QString::fromLatin1(hint));
    button->setCheckable(checkable);
    // Without focus on click, the keyboard focus stays where it was when the operator uses the
    // bar.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(22);
    // The width hint is ignored, so a long caption cannot push the two columns out of the narrow
    // bar.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The caption names the command; the button shows its picture, in the scheme's colours once the bar's
    // glyph group is recoloured.
    if (QImage glyph = BarGlyphImage(caption, kIconSize); !glyph.isNull()) {
        // Only buttons with a drawn glyph get this property, so it also tells them apart from
        // symbol and colour buttons.
        button->setProperty(kBarGlyphProperty, QString::fromLatin1(caption));
        for (int y = 0; y < glyph.height(); ++y) {
            // Reading a row as QRgb values relies on the 32-bit ARGB format that BarGlyphImage
            // creates. The exact comparison with opaque white works because the glyph is drawn
            // without smoothing and has no near-white edge pixels.
            auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
            for (int x = 0; x < glyph.width(); ++x)
                if (line[x] == qRgb(255, 255, 255))
                    line[x] = qRgba(0, 0, 0, 0);
        }
        button->setIcon(QIcon(QPixmap::fromImage(glyph)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    grid->addWidget(button, cell / 2, cell % 2);
    ++cell;
    return button;
}

QGridLayout* GridUserObjectBars(QFrame* bar)
{
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    return grid;
}

// The six colour buttons of a bar, one down at a time.
// Colour 4 is yellow, whose button has always been called "Ninfo".
void AddColourButtons(TForm1* form, QFrame* bar, QGridLayout* grid, int& cell, const char* namePrefix,
                      const char* captionPrefix, void (TForm1::*command)(int))
{
    static const char* const names[6] = {"Red", "Blue", "Green", "Ninfo", "Magenta", "Black"};
    static const char* const words[6] = {"red", "blue", "green", "yellow", "magenta", "black"};
    // A QButtonGroup is exclusive by default, which is what lets go of the old colour when another
    // is pressed.
    auto* group = new QButtonGroup(bar);
    for (int colour = 1; colour <= 6; ++colour) {
        const QByteArray name = QByteArray(namePrefix) + names[colour - 1];
        const QByteArray caption = QByteArray(captionPrefix) + words[colour - 1];
        // The colour words have no glyph, so NewButton leaves the button without a picture and the
        // colour patch is set below.
        PressButton* b = NewButton(bar, grid, cell, name.constData(), caption.constData(), nullptr, true);
        b->setProperty("iconColour", colour);
        b->setIcon(ColourIcon(colour));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Red starts pressed. setChecked does not emit clicked, so the colour command is not run
        // by this.
        b->setChecked(colour == 1);
        group->addButton(b);
        QObject::connect(b, &QAbstractButton::clicked, form,
                         [form, command, colour] { (form->*command)(colour); });
    }
}

} // namespace

// Builds the symbol bar and the picture selection beside it. The bar takes 28 cells: 3 commands, 4
// fixed symbols, 13 quick symbols, the selection button, 6 colours and Finish.
void TForm1::CreateSymbolBar()
{
    SymbBar = NewBar(this, "SymbBar", "Select symbol and colour");
    QGridLayout* grid = GridUserObjectBars(SymbBar);
    int cell = 0;
    OnClick(this, NewButton(SymbBar, grid, cell, "btnSyDel", "sy_del", "Delete", true),
            &TForm1::sy_delExecute);
    OnClick(this, NewButton(SymbBar, grid, cell, "btnSyEdit", "sy_edit", "Change / Move symbol", true),
            &TForm1::sy_editExecute);
    OnClick(this, NewButton(SymbBar, grid, cell, "btnSyDraw", "sy_draw", "New symbol", true),
            &TForm1::sy_drawExecute);
    for (int i = 1; i <= 4; ++i) {
        const QByteArray name = "SyBtn" + QByteArray::number(i);
        const QByteArray caption = "sy_" + QByteArray::number(i);
        PressButton* b = NewButton(SymbBar, grid, cell, name.constData(), caption.constData(), nullptr, true);
        // Buttons 1 to 4 give symbols 50 to 53. The number is bound into the click handler,
        // whereas the quick buttons below go through a shared handler and carry their data as
        // properties.
        const int symbol = kFirstFixedSymbol + i - 1;
        SetSymbolIcon(b, symbol, 4);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(b, &QAbstractButton::clicked, this, [this, symbol] { SyFixedClick(symbol); });
    }
    for (int i = 5; i <= 17; ++i) {
        // The thirteenth button has always been spelt so.
        const QByteArray name = (i == 13 ? "SYBtn" : "SyBtn") + QByteArray::number(i);
        const QByteArray caption = "sy_" + QByteArray::number(i);
        PressButton* b = NewButton(SymbBar, grid, cell, name.constData(), caption.constData(), nullptr, true);
        b->setProperty("Tag", i);
        // Buttons 5 to 17 start with pictures 0 to 12 of the table.
        b->setProperty("Picture", i - 5);
        SetSymbolIcon(b, SymbolOfPicture(i - 5), 1);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        OnClick(this, b, &TForm1::SyExecute);
    }
    // Symbol buttons are chosen one at a time.
    auto* symbols = new QButtonGroup(SymbBar);
    // The prefix test is case-sensitive, so button 13 has to be named separately. The command
    // buttons begin with "btn" and stay out of the group, which keeps them independent of the
    // chosen symbol.
    for (QAbstractButton* b : SymbBar->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QLatin1String("SyBtn")) || b->objectName() == QLatin1String("SYBtn13"))
            symbols->addButton(b);
    SymbSelBtn = NewButton(SymbBar, grid, cell, "SymbSelBtn", "sy_18", "Open symbol selection", true);
    OnClick(this, SymbSelBtn, &TForm1::SyChange);
    AddColourButtons(this, SymbBar, grid, cell, "btnSy", "sy_", &TForm1::SyColourExecute);
    btnSyOk = NewButton(SymbBar, grid, cell, "btnSyOk", "sy_ok", "Finish", true);
    OnClick(this, btnSyOk, &TForm1::SyOkExecute);
    // A row is 22 pixels of button and 1 of spacing, and the margins add 2. An odd count rounds up
    // to a full row; 28 cells give 14 rows and a height of 324.
    SymbBar->setFixedSize(kBarWidth, (cell + 1) / 2 * 23 + 2);

    SymbSelection = NewBar(this, "SymbSelection", "Select new symbol for button");
    QGridLayout* pictures = GridUserObjectBars(SymbSelection);
    // Pictures fill rows of five, so picture 12 sits in row 2, column 2.
    for (int picture = 0; picture < kSymbolPictureCount; ++picture) {
        auto* b = new PressButton(SymbSelection);
        b->setObjectName(QStringLiteral("SymbPic%1").arg(picture));
        SetSymbolIcon(b, SymbolOfPicture(picture), 1);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(kIconSize + 4, kIconSize + 4);
        pictures->addWidget(b, picture / 5, picture % 5);
        connect(b, &QAbstractButton::clicked, this, [this, picture] { SymbToolBtnClick(picture); });
    }
    // The 10 rows are the 50 pictures divided by 5 columns; a change of kSymbolPictureCount has to
    // be carried over here.
    SymbSelection->setFixedSize(5 * (kIconSize + 5) + 2, 10 * (kIconSize + 5) + 2);
    for (QFrame* bar : {SymbBar, SymbSelection})
        new IconRedrawWatcher(bar);
}

// Builds the line bar from 18 cells: 4 commands, 7 line types, 6 colours and Finish. Types and
// colours form two separate exclusive groups, so one of each stays pressed.
void TForm1::CreateLineBar()
{
    LineBar = NewBar(this, "LineBar", "Select type and colour");
    QGridLayout* grid = GridUserObjectBars(LineBar);
    int cell = 0;
    btnLiList = NewButton(LineBar, grid, cell, "btnLiList", "li_list", nullptr, true);
    OnClick(this, btnLiList, &TForm1::btnLiListClick);
    OnClick(this, NewButton(LineBar, grid, cell, "btnLiDel", "li_del", "Delete", true),
            &TForm1::LiDdelExecute);
    OnClick(this, NewButton(LineBar, grid, cell, "btnLiEdit", "li_edit", "Edit", true),
            &TForm1::LiEditExecute);
    OnClick(this, NewButton(LineBar, grid, cell, "btnLiDraw", "li_draw", "Draw new", true),
            &TForm1::LiDrawExecute);
    auto* types = new QButtonGroup(LineBar);
    const struct {
        const char* name;
        const char* caption;
        int type;
        bool fixed; // position line and currents: always yellow
    } typeButtons[] = {
        {"btnLine", "li_line", 0, false},        {"btnPoly", "li_poly", 1, false},
        {"btnCircle", "li_circle", 2, false},    {"btnRect", "li_rect", 3, false},
        {"btnPosLine", "li_posline", 4, true},   {"btnCurrent1", "li_current1", 5, true},
        {"btnCurrent2", "li_current2", 6, true},
    };
    for (const auto& t : typeButtons) {
        PressButton* b = NewButton(LineBar, grid, cell, t.name, t.caption, nullptr, true);
        b->setChecked(t.type == 0);
        types->addButton(b);
        // The handler needs its own copy of the number, because the local array that t refers to
        // is gone once this function returns.
        const int type = t.type;
        if (t.fixed)
            connect(b, &QAbstractButton::clicked, this, [this, type] { LiFixedTypeClick(type); });
        else
            connect(b, &QAbstractButton::clicked, this, [this, type] { LiTypeExecute(type); });
    }
    AddColourButtons(this, LineBar, grid, cell, "btnLi", "li_", &TForm1::LiColourExecute);
    btnLiOk = NewButton(LineBar, grid, cell, "btnLiOk", "li_ok", "Finish", true);
    OnClick(this, btnLiOk, &TForm1::LiOkExecute);
    // 18 cells make 9 rows and a height of 209.
    LineBar->setFixedSize(kBarWidth, (cell + 1) / 2 * 23 + 2);
    new IconRedrawWatcher(LineBar);
}
