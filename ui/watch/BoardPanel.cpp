#include "watch/BoardPanel.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QListWidget>

#include <array>

#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/refdata/SettingSource.h"
#include "shell/modules/StartupValues.h"
#include "watch/frmMwBoardTemplate.h"

namespace board {
namespace {

frmMwBoardTemplate* window(forms::FormBase& f) {
    return dynamic_cast<frmMwBoardTemplate*>(&f);
}

PanelModule*& Installed() {
    static PanelModule* module = nullptr;
    return module;
}

}  // namespace

bool BoardsInSegments() {
    return refdata::Settings().Enabled(refdata::Market::RixSecond);
}

// Returns a reference, so callers set the flag through it as well as read it. A number outside 0
// to 3 throws std::out_of_range; -1 does too, as the cast turns it into a huge index.
bool& BoardWindowOpen(int board) {
    static std::array<bool, 4> open{};
    return open.at(static_cast<size_t>(board));
}

QString BoardsRefusal() {
    // The segments are known once a log-on completed; before that nothing is refused here.
    if (!startup::State().LogonCompleted || BoardsInSegments()) {
        return {};
    }
    return QStringLiteral(
        "The Auction, Bulk, Foreign and Odd Lot boards belong to the Vey market, which is not "
        "among your segments.");
}

void PanelStandIn::Form_Load(Form& f) {
    frmMwBoardTemplate* w = window(f);
    if (w == nullptr) {
        return;
    }
    w->EditQtyFlag = false;
    w->ExpDT().setDate(QDate::currentDate());
    QComboBox& verb = w->cmbVerb();
    verb.clear();
    verb.addItems({QStringLiteral("BUY"), QStringLiteral("SELL")});
    // Filling an empty combo box makes its first entry current, so without this a fresh panel
    // would stand on BUY before a side was chosen.
    verb.setCurrentIndex(-1);
    QComboBox& fill = w->cmbfilltype();
    fill.clear();
    fill.addItems({QStringLiteral("GFD"), QStringLiteral("GTD"), QStringLiteral("GTC")});
    fill.setCurrentIndex(0);
}

void PanelStandIn::SetDefaultsToForm(Form& f) {
    if (frmMwBoardTemplate* w = window(f)) {
        w->UpdateLTP(0, 0);
    }
}

void PanelStandIn::Form_Unload(Form& f) {
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    // Looked up by name rather than through the board watch type, so any form with such a list is
    // served.
    if (auto* list = forms::FindControl<QListWidget>(*f.widget(), QStringLiteral("lstDisp"))) {
        list->hide();
    }
}

void PanelStandIn::OpenBuyOrderEntry(Form& f) {
    if (frmMwBoardTemplate* w = window(f)) {
        w->EditQtyFlag = false;
        w->SetasBuy();
    }
}

void PanelStandIn::OpenSellOrderEntry(Form& f) {
    if (frmMwBoardTemplate* w = window(f)) {
        w->EditQtyFlag = false;
        w->SetasSell();
    }
}

QWidget* TicketBoxOf(const PanelControls& p, mdlMain::TicketBox box) {
    return mdlMain::SpecialBoardBox({.exchange = p.cmbexcode,
                                     .product = p.cmbProduct,
                                     .symbol = p.edtSymbol,
                                     .price = p.edtprice,
                                     .quantity = p.edtQty,
                                     .validity = p.cmbfilltype,
                                     .validityDate = p.ExpDT,
                                     .priceCaption = p.lblPrice,
                                     .symbolList = p.lstDisp,
                                     .investorList = p.lstInvID,
                                     .board = p.cmbBoard,
                                     .side = p.cmbVerb,
                                     .foreignClient = p.chkForeignclient,
                                     .custodian = p.CmbCustodianList},
                                    box);
}

namespace Panel {

// The slot is read on every call, so a newly installed module takes effect at the next call. A
// reference kept from before an Install still points to the old module.
PanelModule& Module() {
    static PanelStandIn standIn;
    PanelModule* module = Installed();
    return module != nullptr ? *module : standIn;
}

// Passing the returned pointer to a later Install restores the earlier state, also when it is
// null.
PanelModule* Install(PanelModule* module) {
    PanelModule* previous = Installed();
    Installed() = module;
    return previous;
}

}  // namespace Panel
}  // namespace board
