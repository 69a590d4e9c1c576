// The board watch panel's operations: the watch forwards its panel events here by name
// (BoardPanel.h), and each runs the shared board order logic on the watch's own controls.

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowCalls.h"
#include "core/modules/LateBound.h"
#include "core/modules/OrderEntry.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/startup/Startup.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/mdlODDLot.h"
#include "watch/BoardPanel.h"

namespace {

using mdlODDLot::Host;
using Operation = board::Panel::Operation;

QWidget& W(forms::FormBase& host) {
    return *host.widget();
}

mdlMain::OrderTicket& Ticket(forms::FormBase& host) {
    return forms::Expect<mdlMain::OrderTicket>(host);
}

void Caption(forms::FormBase& host, const char* name, const char* text) {
    if (auto* label = W(host).findChild<QLabel*>(QLatin1String(name))) {
        label->setText(QLatin1String(text));
    }
}

// Enter moves the focus along the chain; any other key is left alone.
Operation EnterChain(std::initializer_list<const char*> chain) {
    const std::vector<const char*> names(chain);
    return [names](forms::FormBase& host, int16_t& key) {
        if (key != 13) {
            return;
        }
        for (const char* name : names) {
            auto* w = W(host).findChild<QWidget*>(QLatin1String(name));
            if (w != nullptr && w->isEnabled() && !w->isHidden()) {
                w->setFocus();
                return;
            }
        }
    };
}

void Initialise(forms::FormBase& host) {
    err::Guard(QStringLiteral("mdlODDLot.InitialiseOrderEntry"), [&] {
        Ticket(host).SetEditQtyFlag(false);
        Caption(host, "lblBoard", "Board");
        Caption(host, "lblVerb", "Verb");
        Caption(host, "lblSymbol", "Symbol");
        Caption(host, "lblQty", "Qty");
        Caption(host, "lblPrice", "Price");
        Caption(host, "lblfilltype", "Fill Type");
        Caption(host, "lblExpiryDt", "Validity Date");
        Caption(host, "lblinvestorid", "Investor ID");
        Caption(host, "lblinvestorID", "Investor ID");
        Caption(host, "CustodianList", "Custodian List");
        auto& board = forms::Control<QComboBox>(W(host), QStringLiteral("cmbBoard"));
        const QString shown = board.currentText();
        board.clear();
        board.addItems({QStringLiteral("ODDLOT"), QStringLiteral("BULK"), QStringLiteral("AUCTION"),
                        QStringLiteral("FOREIGN")});
        board.setCurrentIndex(0);
        if (board.isEditable() && !shown.isEmpty()) {
            board.setEditText(shown);
        }
    });
}

void LoadPanel(forms::FormBase& host) {
    err::Guard(QStringLiteral("mdlODDLot.Form_Load"), [&] {
        Ticket(host).SetEditQtyFlag(false);
        forms::Control<QDateEdit>(W(host), QStringLiteral("ExpDT")).setDate(QDate::currentDate());
        auto& verb = forms::Control<QComboBox>(W(host), QStringLiteral("cmbVerb"));
        verb.clear();
        verb.addItems({QStringLiteral("BUY"), QStringLiteral("SELL")});
        verb.setCurrentIndex(-1);
        auto& fill = forms::Control<QComboBox>(W(host), QStringLiteral("cmbfilltype"));
        fill.clear();
        fill.addItems({QStringLiteral("GFD"), QStringLiteral("GTD"), QStringLiteral("GTC")});
        fill.setCurrentIndex(0);
        mdlODDLot::FillTypeClick(host);
    });
}

// The panel turned to a side, by the window active when it runs: a market watch opens the entry
// window for its row and leaves the panel alone; the dealer book leaves it alone on a buy; the
// board watch itself keeps its symbol and changes look; any other window makes it a fresh entry.
void OpenSide(forms::FormBase& host, bool buy) {
    err::Guard(
        buy ? QStringLiteral("mdlODDLot.OpenBuyOrderEntry")
            : QStringLiteral("mdlODDLot.OpenSellOrderEntry"),
        [&] {
            Ticket(host).SetEditQtyFlag(false);
            if (buy && forms::FormRegistry::Exists<frmEQOddLotOrderEntry>()) {
                forms::FormRegistry::Get<frmEQOddLotOrderEntry>().EscapeClosed = false;
            }
            const QString side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
            if (mdlODDLot::MarketWatchTakesOver(side)) {
                return;
            }
            const forms::FormBase* active = forms::FormRegistry::ActiveForm();
            if (buy && active != nullptr && active->name() == QLatin1String("frmEQOrdBook")) {
                return;
            }
            if (active != &host) {
                mdlMain::OrderEntryContext().Side = side;
                mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
                Ticket(host).ResetOrderModifyControls();
                if (auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(&host)) {
                    mdlMain::ApplyOrderEntryDefaults(*ticket);
                }
                return;
            }
            auto& symbol = forms::Control<QLineEdit>(W(host), QStringLiteral("edtSymbol"));
            const QString typed = symbol.text();
            symbol.clear();
            symbol.setText(typed);
            modules::SetVisible(W(host), QStringLiteral("lstDisp"), false);
            if (buy) {
                Ticket(host).SetasBuy();
            } else {
                Ticket(host).SetasSell();
                Ticket(host).edtSymbol_Change();
            }
            modules::SetVisible(W(host), QStringLiteral("lstDisp"), false);
            if (!buy) {
                auto& qty = forms::Control<QWidget>(W(host), QStringLiteral("edtQty"));
                if (!qty.isHidden()) {
                    qty.setFocus();
                }
            }
        });
}

// The panel's symbol list (a plain list widget): the board's rows on the first character,
// searched on later keys.
void SymbolChange(forms::FormBase& host) {
    err::Guard(QStringLiteral("mdlODDLot.edtSymbol_Change"), [&] {
        auto& list = forms::Control<QListWidget>(W(host), QStringLiteral("lstDisp"));
        auto& box = forms::Control<QLineEdit>(W(host), QStringLiteral("edtSymbol"));
        const QString typed = box.text().trimmed();
        if (typed.isEmpty()) {
            list.hide();
            return;
        }
        if (typed.size() == 1) {
            list.clear();
            for (const auto& [text, board] : mdlODDLot::SymbolRows(host)) {
                auto* item = new QListWidgetItem(text, &list);
                item->setData(Qt::UserRole, board);
            }
        }
        std::vector<std::pair<QString, QString>> rows;
        rows.reserve(static_cast<size_t>(list.count()));
        for (int i = 0; i < list.count(); ++i) {
            rows.emplace_back(list.item(i)->text(), list.item(i)->data(Qt::UserRole).toString());
        }
        const int row = mdlODDLot::FindSymbolRow(
            rows, typed,
            mdlGenericCodes::GetBoardCode(modules::TextOf(W(host), QStringLiteral("cmbBoard"))));
        if (row < 0) {
            list.hide();
            return;
        }
        list.setCurrentRow(row);
        list.scrollToItem(list.item(row));
        const QPoint at = box.mapTo(&W(host), QPoint(0, 0));
        list.setGeometry(at.x(), at.y() - 160, std::max(box.width(), 160), 160);
        list.show();
        list.raise();
    });
}

void TakeSymbol(forms::FormBase& host) {
    auto& list = forms::Control<QListWidget>(W(host), QStringLiteral("lstDisp"));
    QListWidgetItem* item = list.currentItem();
    if (item == nullptr || list.isHidden()) {
        return;
    }
    // The text put back raises no new search.
    W(host).setProperty("blnShowList", false);
    modules::SetText(W(host), QStringLiteral("edtSymbol"), item->text().trimmed());
    W(host).setProperty("blnShowList", true);
    list.hide();
    W(host).setProperty("SymSelect", true);
    modules::FocusControl(W(host), QStringLiteral("edtQty"));
}

const bool kRegistered = [] {
    using board::Panel::Register;
    const auto plain = [](void (*f)(forms::FormBase&)) {
        return [f](forms::FormBase& host, int16_t&) { f(host); };
    };
    Register(QStringLiteral("Form_Initialize"), plain(Initialise));
    Register(QStringLiteral("ResetOrderPanel"), plain(LoadPanel));
    Register(QStringLiteral("SetDefaultsToForm"), [](forms::FormBase& host, int16_t&) {
        mdlODDLot::SetDefaultsToForm(host, Host::Panel);
    });
    Register(QStringLiteral("cmd_Order_Click"),
             [](forms::FormBase& host, int16_t&) { mdlODDLot::OrderClick(host, Host::Panel); });
    Register(QStringLiteral("cmbBoard_Click"), [](forms::FormBase& host, int16_t&) {
        err::Guard(QStringLiteral("mdlODDLot.cmbBoard_Click"),
                   [&] { mdlODDLot::BoardClick(host, Host::Panel); });
    });
    Register(QStringLiteral("cmbfilltype_Click"), [](forms::FormBase& host, int16_t&) {
        err::Guard(QStringLiteral("mdlODDLot.cmbfilltype_Click"),
                   [&] { mdlODDLot::FillTypeClick(host); });
    });
    Register(QStringLiteral("chkForeignclient_Click"), [](forms::FormBase& host, int16_t&) {
        err::Guard(QStringLiteral("mdlODDLot.chkForeignclient_Click"),
                   [&] { mdlODDLot::ForeignClientClick(host); });
    });
    Register(QStringLiteral("cmbVerb_Click"), [](forms::FormBase& host, int16_t&) {
        const QString side = modules::TextOf(W(host), QStringLiteral("cmbVerb"));
        if (side == QLatin1String("BUY") || side == QLatin1String("SELL")) {
            OpenSide(host, side == QLatin1String("BUY"));
        }
    });
    Register(QStringLiteral("OpenBuyOrderEntry"),
             [](forms::FormBase& host, int16_t&) { OpenSide(host, true); });
    Register(QStringLiteral("OpenSellOrderEntry"),
             [](forms::FormBase& host, int16_t&) { OpenSide(host, false); });
    Register(QStringLiteral("cmbBoard_KeyPress"), EnterChain({"cmbVerb"}));
    Register(QStringLiteral("cmbVerb_KeyPress"), EnterChain({"edtSymbol"}));
    Register(QStringLiteral("cmbfilltype_KeyPress"),
             EnterChain(
                 {"ExpDT", "edtInvestorID", "chkForeignclient", "CmbCustodianList", "cmd_Order"}));
    Register(QStringLiteral("ExpDT_KeyDown"),
             EnterChain({"edtInvestorID", "chkForeignclient", "CmbCustodianList", "cmd_Order"}));
    Register(QStringLiteral("chkForeignclient_KeyPress"),
             EnterChain({"CmbCustodianList", "cmd_Order"}));
    Register(QStringLiteral("CmbCustodianList_KeyPress"), EnterChain({"cmd_Order"}));
    Register(QStringLiteral("edtInvestorIDKeyPress"), [](forms::FormBase& host, int16_t& key) {
        err::Guard(QStringLiteral("mdlODDLot.edtInvestorIDKeyPress"), [&] {
            if (key != 13 ||
                modules::TextOf(W(host), QStringLiteral("edtInvestorID")).trimmed().isEmpty()) {
                return;
            }
            mdlODDLot::fnSetInvestorID(host);
            modules::SetVisible(W(host), QStringLiteral("lstInvID"), false);
            W(host).setProperty("InvSelect", true);
            mdlODDLot::FocusFirst(host, {"chkForeignclient", "CmbCustodianList", "cmd_Order"});
        });
    });
    Register(QStringLiteral("edtInvestorID_KeyDown"), [](forms::FormBase& host, int16_t& key) {
        if (key != 40) {
            return;
        }
        W(host).setProperty("SymSelect", false);
        W(host).setProperty("InvSelect", false);
        auto& list = forms::Control<QWidget>(W(host), QStringLiteral("lstInvID"));
        if (list.isHidden()) {
            key = 0;
        } else if (startup::State().IsInvestorMasterLoaded) {
            list.setFocus();
        }
    });
    Register(QStringLiteral("edtSymbol_Change"),
             [](forms::FormBase& host, int16_t&) { SymbolChange(host); });
    Register(QStringLiteral("lstDisp_DblClick"),
             [](forms::FormBase& host, int16_t&) { TakeSymbol(host); });
    Register(QStringLiteral("lstDisp_KeyPress"), [](forms::FormBase& host, int16_t& key) {
        if (key == 13) {
            TakeSymbol(host);
        }
    });
    Register(QStringLiteral("edtSymbol_KeyPress"), [](forms::FormBase& host, int16_t& key) {
        auto& list = forms::Control<QListWidget>(W(host), QStringLiteral("lstDisp"));
        if (key == 13 && !list.isHidden() && list.count() > 0) {
            TakeSymbol(host);
            key = 0;
        }
    });
    Register(QStringLiteral("edtSymbol_KeyDown"), [](forms::FormBase& host, int16_t& key) {
        auto& list = forms::Control<QListWidget>(W(host), QStringLiteral("lstDisp"));
        if (key == 40 && !list.isHidden()) {
            list.setFocus();
            key = 0;
        }
    });
    board::Panel::RegisterGetLot([](forms::FormBase& host) { return mdlODDLot::GetLot(host); });
    return true;
}();

}  // namespace
