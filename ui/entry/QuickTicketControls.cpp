#include "entry/QuickTicketControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPoint>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbKeys.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbNumber.h"
#include "entry/QuickTicketShared.h"
#include "widgets/LookAheadList.h"

namespace entry {

QString QuickTicketControls::Exchange() const {
    return cmbexcode->Text();
}

QString QuickTicketControls::Product() const {
    return cmbProduct->Text().trimmed().toUpper();
}

double QuickTicketControls::Quantity() const {
    return vb::Val(edtQty->text());
}

double QuickTicketControls::Price() const {
    return vb::Val(edtprice->text());
}

bool QuickTicketControls::IsSpread() const {
    return edtSymbol->text().contains(QLatin1String("-SPD"));
}

int32_t QuickTicketControls::Lot() const {
    int32_t lot = 0;
    err::Guard(quick::Label("GetLot"), [&] {
        const QString symbol = edtSymbol->text().trimmed();
        const QString group = mdlLineReader::KindOfProduct(Product());
        if (symbol.isEmpty() || group.isEmpty()) {
            return;
        }
        const QString exchange = Exchange().trimmed().toUpper();
        lot = group == QLatin1String("EQUITY")
                  ? mdlLineReader::GetLotSize(symbol, exchange, group, lbltxtBoard->text())
                  : mdlLineReader::GetLotSize(symbol, exchange, group);
    });
    return lot;
}

namespace quick {

// The docked strip is one row high: its lists are small windows of their own over it, below their
// box where the main window has the room, else above it, so that none lies over the message
// centre under the strip or past the main window's foot.
void PlaceList(widgets::LookAheadList& list, QWidget& box) {
    list.setBox(&box);
    const QWidget* main = box.window();
    const int foot = main->mapToGlobal(QPoint(0, main->height())).y();
    QPoint at = box.mapToGlobal(QPoint(0, box.height()));
    const QPoint above = box.mapToGlobal(QPoint(0, 0)) - QPoint(0, list.height());
    if (at.y() + list.height() > foot && above.y() >= main->mapToGlobal(QPoint(0, 0)).y()) {
        at = above;
    }
    list.move(at);
}

// The look-ahead lists are windows of their own that never take the keyboard: Down and Up in
// their text box move through the open list, and Enter there takes the row. The first Down
// enters the list on the match it shows selected; the next ones move on.
bool StepList(widgets::LookAheadList& list, int16_t key, bool& entered) {
    if ((key != forms::vbKeyDown && key != forms::vbKeyUp) || !list.isVisible() ||
        list.ListCount() == 0) {
        return false;
    }
    const int item = list.SelectedItem();
    if (!entered && item > 0) {
        entered = true;
        return true;
    }
    entered = true;
    list.Select(key == forms::vbKeyDown ? std::min(item + 1, list.ListCount())
                                        : std::max(item - 1, 1));
    return true;
}

}  // namespace quick
}  // namespace entry
