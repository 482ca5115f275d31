// The held routes and tool buttons into the settings record, and the chart databases in use into the ini
// values, before they are saved.
#include "state/TickHeldState.h"

#include "platform/win/Cp1252.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <QAbstractButton>
#include <QListWidget>

namespace {

std::int32_t HeldNumber(const R_typ& route)
{
    return route.id == kUnstoredRouteId ? 0 : static_cast<std::int32_t>(route.id);
}

// 1 when the slot holds its route in the stored order, 0 when it was loaded reversed.
std::uint8_t HeldOrder(const R_typ& route)
{
    return route.loadReversed ? 0 : 1;
}

bool Down(MainWindowLink& window, MainControl control)
{
    const QAbstractButton* button = window.Control(control).top;
    return button && button->isChecked();
}

} // namespace

void RecordHeldState()
{
    TSetupParameters& s = SetupParameters;
    s.route1_number = HeldNumber(PrimaryRoute);
    s.route1_flag = HeldOrder(PrimaryRoute);
    s.route2_number = HeldNumber(SecondaryRoute);
    s.route2_flag = HeldOrder(SecondaryRoute);
    MainWindowLink* window = MainWindow();
    if (!window)
        return;
    s.track_btn_down = Down(*window, MainControl::TrackBtn);
    s.symbol_btn_down = Down(*window, MainControl::SymbolBtn);
    s.ais_btn_down = Down(*window, MainControl::AisBtn);
    s.arpa1_btn_down = Down(*window, MainControl::Arpa1Btn);
    s.arpa2_btn_down = Down(*window, MainControl::Arpa2Btn);
    // The ticks of the chart-set list are what the next start opens.
    if (auto* list = qobject_cast<QListWidget*>(window->Area(MainArea::DataSetList))) {
        std::vector<std::pair<std::string, bool>>& checks = MainIniValues.MainWindowIni.chartDatabaseChecks;
        checks.clear();
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            checks.emplace_back(ToCp1252(item->text()), item->checkState() == Qt::Checked);
        }
    }
}
