#include "tools/MarCalcParts.h"

#include "chartengine/MapView.h"
#include "common/PrintfText.h"
#include "state/ChartViews.h"

#include <QPushButton>
#include <QString>

bool MarCalcViewReady()
{
    return g_map != nullptr && g_map->IsInitialized();
}

QString NumberText(const char* format, double value)
{
    return PrintfLatin1(format, value);
}

QPushButton* CalcButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
