/*
 * Registers the one-grid and the split investor order book and builds each by handing its kind to
 * the shared base, which does the rest of the work.
 */
#include "books/frmInvestorOrdBook.h"

#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/QueryRows.h"

namespace {

using notification::QueryRowRoad;
using notification::QueryRows;

}  // namespace

namespace pelkui_books {

// Both views hang on the same menu item and hear the same end-of-query signal, but each takes its
// rows from a signal of its own, so rows asked for by one view don't land in the other. A new view
// needs its own row signal as well.
void RegisterFrmInvestorOrdBook() {
    modules::RegisterWindow<frmInvestorOrdBook>(QStringLiteral("frmInvestorOrdBook"))
        .row(QueryRows(), &QueryRowRoad::investorOrderRow, &frmInvestorOrdBook::CallResponse)
        .row(QueryRows(), &QueryRowRoad::queryEnded, &frmInvestorOrdBook::QueryWaitEnded)
        .workspace(menus::mniInvestorOrderBook, modules::Placement::Single);
    modules::RegisterWindow<frmInvestorOrdBook_Split>(QStringLiteral("frmInvestorOrdBook_Split"))
        .row(QueryRows(), &QueryRowRoad::investorOrderSplitRow,
             &frmInvestorOrdBook_Split::CallResponse)
        .row(QueryRows(), &QueryRowRoad::queryEnded, &frmInvestorOrdBook_Split::QueryWaitEnded)
        .workspace(menus::mniInvestorOrderBook, modules::Placement::Single);
}

}  // namespace pelkui_books

frmInvestorOrdBook::frmInvestorOrdBook()
    : InvestorOrdBookBase(QStringLiteral("frmInvestorOrdBook"), Kind::Single) {
    setCaption(QStringLiteral("Order Book "));
}

frmInvestorOrdBook_Split::frmInvestorOrdBook_Split()
    : InvestorOrdBookBase(QStringLiteral("frmInvestorOrdBook_Split"), Kind::Split) {
    setCaption(QStringLiteral("Order Book "));
}
