// Chart notices: the rounded boxes centred along the top of the chart that tell what the picture is not
// (not ENC, not S-52, replay, highlights off ...), laid out in rows, with hints and click actions.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

struct ChartNotice {
    int key = 0;
    QString text;
    QString hint;
    bool visible = false;
    QRect rect; // where the last layout placed it
};

class NoticeManager {
public:
    static constexpr int kSideMargin = 135; // an area narrower than twice this shows nothing
    static constexpr int kGap = 4;

    NoticeManager();

    void SetFont(const QString& name, int size, const QColor& text, const QColor& back);
    void SetVisible(int key, bool on);
    void Show(int key) { SetVisible(key, true); }
    void HideAll();
    // Sets the text of the notices of that key, and their hint when the hint given is not empty.
    void SetText(int key, const QString& text, const QString& hint);
    void SetHint(int key, const QString& hint);

    // Lays out the visible notices in rows centred in the area and paints them.
    void Draw(QPainter& canvas, int left, int top, int right, int bottom);
    // The key of the visible notice under the point, 0 for none.
    int HitKey(int x, int y) const;
    bool HitTest(int x, int y) const { return HitKey(x, y) != 0; }
    QString HintAt(int x, int y) const;
    // Runs the action of the notice under the point: true when one ran.
    bool Click(int x, int y);

    const std::vector<ChartNotice>& Notices() const { return notices_; }
    QRect Bounds() const { return bounds_; }
    int PlacedCount() const { return placed_; }
    // Actions by key; a key without one is not clickable.
    std::function<bool(int key)> action;

private:
    std::vector<ChartNotice> notices_;
    QString fontName_ = QStringLiteral("Haettenschweiler"); // until the chart layer sets its own
    int fontSize_ = 10;
    QColor textColour_ = Qt::black, backColour_ = Qt::white;
    QRect bounds_;
    int placed_ = 0;
};
