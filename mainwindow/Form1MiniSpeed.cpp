// The overview speed up-down: created with the main window and never shown; its value (1..6) is kept in
// the settings.
#include "mainwindow/Form1.h"
#include "state/SetupParameters.h"

#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace {
constexpr int kMinMiniSpeed = 1;
constexpr int kMaxMiniSpeed = 6;
} // namespace

void TForm1::CreateMiniSpeedControl()
{
    udMiniSpeed = new QSpinBox(MainPanel);
    udMiniSpeed->setObjectName(QStringLiteral("udMiniSpeed"));
    // The range is set before valueChanged is connected, so moving the spin box's initial 0 up to
    // 1 does not overwrite the speed in the settings. The connection also has to wait for
    // edMiniSpeed, which the handler writes to.
    udMiniSpeed->setRange(kMinMiniSpeed, kMaxMiniSpeed);
    udMiniSpeed->hide();
    edMiniSpeed = new QLineEdit(MainPanel);
    edMiniSpeed->setObjectName(QStringLiteral("edMiniSpeed"));
    edMiniSpeed->setReadOnly(true);
    edMiniSpeed->hide();
    connect(udMiniSpeed, &QSpinBox::valueChanged, this,
            [this](int position) { udMiniSpeedChangingEx(udMiniSpeed, position); });
}

void TForm1::udMiniSpeedChangingEx(QObject*, int position)
{
    // The clamp covers direct calls that bypass the spin box's range: 9 is stored as 6 and 0 as 1.
    const int speed = std::clamp(position, kMinMiniSpeed, kMaxMiniSpeed);
    SetupParameters.mini_speed_value = static_cast<std::int16_t>(speed);
    edMiniSpeed->setText(QString::number(speed));
}
