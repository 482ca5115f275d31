#include "setup/UpDown.h"

#include <QSignalBlocker>

TUpDown::TUpDown(QWidget* parent, const char* name, int minimum, int maximum,
                 std::function<bool(int)> changing)
    : QSpinBox(parent), changing_(std::move(changing))
{
    setObjectName(QString::fromLatin1(name));
    setRange(minimum, maximum);
    setWrapping(false);
    accepted_ = value();
    connect(this, &QSpinBox::valueChanged, this, [this](int v) { Changed(v); });
}

void TUpDown::SetPosition(int position)
{
    position = std::clamp(position, minimum(), maximum());
    if (position == value()) {
        // Setting the same position still runs the handler, as filling the form relies on.
        Changed(position);
        return;
    }
    setValue(position);
}

void TUpDown::Changed(int position)
{
    if (reverting_)
        return;
    if (!changing_ || changing_(position)) {
        accepted_ = position;
        return;
    }
    // The handler may have set another position meanwhile; that one stays.
    reverting_ = true;
    {
        const QSignalBlocker block(this);
        setValue(accepted_);
    }
    reverting_ = false;
}
