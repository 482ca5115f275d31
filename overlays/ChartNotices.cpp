// Chart notice table, layout and hits.
#include "overlays/ChartNotices.h"

#include <QFontMetrics>
#include <QPainter>

// The order of these entries is the order on screen, as Draw fills its rows by walking the list;
// the keys only identify a notice and need not be sorted. Entries with an empty hint show none
// until SetText or SetHint supplies it.
NoticeManager::NoticeManager()
{
    // Each notice starts hidden and with an empty rectangle, which Draw fills in once it is
    // visible.
    const auto add = [this](int key, const char* text, const char* hint) {
        notices_.push_back({key, QString::fromLatin1(text), QString::fromLatin1(hint), false, {}});
    };
    add(15, "ECS : NOT TO BE USED FOR NAVIGATION", "");
    add(10, "Chart information not up-to-date", "");
    add(4, "REPLAY MODE. Present position and status not monitored !", "");
    add(9, "Display not real time", "");
    add(2, "Non-ECDIS presentation, non SOLAS mode", "Refer to paper charts or S52 presentation");
    add(12, "Highlights are Off",
        "Navigational hazard, some special condition area higlights are off.\nClick to select highlighting");
    add(11, "Route highlights are Off",
        "Route navigational hazard, some special condition area higlights are off.\nClick to select highlighting");
    add(1, "No ENC available", "At own ship. Refer to paper charts");
    add(7, "Non-ENC data", "On screen. Refer to paper charts");
    add(3, "Better ENC is available", "");
    add(8, "Overlap", "");
    add(13, "Update review", "");
    add(14, "Relative vectors", "Target vectors are relative. Click to set true (ground stabilized) vectors");
    add(16, "Uncalibrated brightness (+)", "Click to restore calibrated brightness level");
    add(17, "Uncalibrated brightness (-)", "Click to restore calibrated brightness level");
}

void NoticeManager::SetFont(const QString& name, int size, const QColor& text, const QColor& back)
{
    fontName_ = name;
    // Qt accepts only point sizes above zero, so smaller values are raised to 1.
    fontSize_ = size > 0 ? size : 1;
    textColour_ = text;
    backColour_ = back;
}

// Only the flag changes here. Rows and rectangles are worked out by the next Draw; a key that is
// not in the table has no effect.
void NoticeManager::SetVisible(int key, bool on)
{
    for (ChartNotice& n : notices_)
        if (n.key == key)
            n.visible = on;
}

void NoticeManager::HideAll()
{
    for (ChartNotice& n : notices_)
        n.visible = false;
}

// An empty hint leaves the present one in place; clearing a hint takes SetHint. The new text
// changes the notice's width, which takes effect at the next Draw.
void NoticeManager::SetText(int key, const QString& text, const QString& hint)
{
    for (ChartNotice& n : notices_)
        if (n.key == key) {
            n.text = text;
            if (!hint.isEmpty())
                n.hint = hint;
        }
}

void NoticeManager::SetHint(int key, const QString& hint)
{
    for (ChartNotice& n : notices_)
        if (n.key == key)
            n.hint = hint;
}

// Layout and painting are done in one call, and the rectangles stored here are what HitKey tests
// later. The area's edges enter only as differences, so the rectangles count from the canvas
// origin, and the points given to HitKey must do the same.
void NoticeManager::Draw(QPainter& canvas, int left, int top, int right, int bottom)
{
    if (right - left <= 0 || bottom - top <= 0 || notices_.empty())
        return;
    canvas.save();
    QFont font(fontName_);
    font.setPointSize(fontSize_);
    font.setBold(true);
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    // The height of a fixed word is used for every row, so the rows stay evenly spaced whatever
    // letters the notices contain.
    const int h = metrics.boundingRect(QStringLiteral("TEST")).height();
    const int available = (right - left) - 2 * kSideMargin;
    if (available < 0) {
        canvas.restore();
        return;
    }
    // The earlier placement is dropped before the new one is built, so with no visible notice
    // HitKey finds nothing.
    placed_ = 0;
    bounds_ = {};
    std::vector<std::vector<ChartNotice*>> rows(1);
    int running = 0;
    for (ChartNotice& n : notices_) {
        if (!n.visible)
            continue;
        const int width = metrics.horizontalAdvance(n.text) + 4;
        running += width + kGap;
        // The running width includes the gap after each notice. With 300 available, notices taking
        // 180 and 150 with their gaps make 330, so the second opens a new row and the count
        // restarts at 150. The test for an empty row keeps a wide first notice from leaving a
        // blank row before it.
        if (running > available && !rows.back().empty()) {
            rows.emplace_back();
            running = width + kGap;
        }
        rows.back().push_back(&n);
        // A notice wider than the row stays alone on it.
        if (running > available) {
            rows.emplace_back();
            running = 0;
        }
    }
    int r = 0;
    for (const auto& row : rows) {
        // An overwide notice at the end leaves an empty row behind; it is skipped without
        // advancing r and so takes no height.
        if (row.empty())
            continue;
        int total = 0;
        for (const ChartNotice* n : row)
            total += metrics.horizontalAdvance(n->text) + 4;
        // Gaps stand only between notices, one fewer than there are notices, so the row is centred
        // without a trailing gap.
        total += kGap * (static_cast<int>(row.size()) - 1);
        int x = (right - left) / 2 - total / 2;
        for (ChartNotice* n : row) {
            const int width = metrics.horizontalAdvance(n->text) + 4;
            // The boxes are 4 pixels lower than the row pitch, which leaves space between rows:
            // with h = 20 the second row runs from 22 to 38.
            n->rect = QRect(QPoint(x, r * h + 2), QPoint(x + width, r * h + 2 + h - 4));
            // The first rectangle is taken as it is; later ones widen the common bounds that
            // HitKey tests first.
            bounds_ = bounds_.isNull() ? n->rect : bounds_.united(n->rect);
            x += width + kGap;
            ++placed_;
        }
        ++r;
    }
    for (const ChartNotice& n : notices_) {
        if (!n.visible)
            continue;
        canvas.setPen(textColour_);
        canvas.setBrush(backColour_);
        canvas.drawRoundedRect(n.rect, 3, 2);
        canvas.setBrush(Qt::NoBrush);
        canvas.drawText(n.rect.left() + 2, n.rect.top() - 2 + metrics.ascent(), n.text);
    }
    canvas.restore();
}

// 0 means no notice, so no notice may have 0 as its key.
int NoticeManager::HitKey(int x, int y) const
{
    if (placed_ == 0 || !bounds_.contains(x, y))
        return 0;
    // Visibility is tested as well because a notice hidden since the last Draw still holds its old
    // rectangle.
    for (const ChartNotice& n : notices_)
        if (n.visible && n.rect.normalized().contains(x, y))
            return n.key;
    return 0;
}

QString NoticeManager::HintAt(int x, int y) const
{
    const int key = HitKey(x, y);
    for (const ChartNotice& n : notices_)
        if (key != 0 && n.key == key)
            return n.hint;
    return {};
}

bool NoticeManager::Click(int x, int y)
{
    const int key = HitKey(x, y);
    if (key == 0 || !action)
        return false;
    // An exception from the action does not reach the caller; the click then counts as not
    // handled, just as when no action is set.
    try {
        return action(key);
    } catch (...) {
        return false;
    }
}
