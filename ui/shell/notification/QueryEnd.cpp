#include "shell/notification/QueryEnd.h"

#include <QWidget>

#include <array>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "shell/modules/LateBound.h"
#include "shell/notification/ReplyRoutes.h"

namespace notification {
namespace {

std::array<int16_t, kPendingEntries>& Table() {
    static std::array<int16_t, kPendingEntries> table{};
    return table;
}

bool InTable(int32_t kind) {
    return kind >= 1 && kind <= 29;
}

// A window reached by its name: created hidden when it is not open; none when nothing
// registered it (one log line).
forms::FormBase* Named(const char* name) {
    return modules::FormNamed(QString::fromLatin1(name));
}

// The window only when it is open and shown; never created.
forms::FormBase* IfVisible(const char* name) {
    forms::FormBase* form = forms::FormRegistry::FindByName(QString::fromLatin1(name));
    return form != nullptr && form->isLoaded() && form->Visible() ? form : nullptr;
}

QWidget* Button(forms::FormBase& form, const char* name) {
    return form.widget()->findChild<QWidget*>(QString::fromLatin1(name));
}

bool Disabled(forms::FormBase* form, const char* button = "cmdrefresh") {
    QWidget* b = form != nullptr ? Button(*form, button) : nullptr;
    return b != nullptr && !b->isEnabled();
}

void Enable(forms::FormBase& form, std::initializer_list<const char*> buttons) {
    for (const char* name : buttons) {
        if (QWidget* b = Button(form, name)) {
            b->setEnabled(true);
        }
    }
}

// The refresh button (or the one named) and the close button back.
void GiveBack(forms::FormBase* form, const char* button = "cmdrefresh") {
    if (form == nullptr) {
        return;
    }
    Enable(*form, {button});
    form->setCloseButtonEnabled(true);
}

void Focus(forms::FormBase* form, const char* button = "cmdrefresh") {
    if (form != nullptr) {
        if (QWidget* b = Button(*form, button)) {
            b->setFocus(Qt::OtherFocusReason);
        }
    }
}

// The loaded instances of a window opened once per segment group, in the order equity
// derivatives, currency, commodity (told apart by their captions); null where none is loaded.
std::array<forms::FormBase*, 3> GroupInstances(const char* name) {
    std::array<forms::FormBase*, 3> ordered{};
    // The position windows' captions begin "Investor ", the margin windows' with the family.
    const char* const groups[] = {"Equity Derivative", "Currency", "Commodity"};
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        for (size_t g = 0; g < 3; ++g) {
            if (ordered[g] == nullptr && form->name() == QLatin1String(name) &&
                form->Caption().contains(QLatin1String(groups[g]))) {
                ordered[g] = form;
            }
        }
    }
    return ordered;
}

void CallFixControls(forms::FormBase& form) {
    modules::CallMethod(*form.widget(), "FixControls");
}

void InvestorOrderBook(bool withSpreadBook) {
    forms::FormBase* book =
        Named(notification::Routes().investorOrdersSplit ? "frmInvestorOrdBook_Split"
                                                         : "frmInvestorOrdBook");
    if (book != nullptr) {
        GiveBack(book);
        Enable(*book, {"cmdExport", "cmdClose", "cmdShowFilter", "Command1"});
        CallFixControls(*book);
    }
    if (withSpreadBook) {
        if (forms::FormBase* spread = IfVisible("frmInvesterSpdQuery")) {
            GiveBack(spread);
            Enable(*spread, {"cmdExport", "cmdShowFilter", "Command1"});
            CallFixControls(*spread);
        }
    }
}

void Exercise() {
    forms::FormBase* w = Named("frmExerciseRequest");
    if (Disabled(w, "cmdAssRefresh")) {
        GiveBack(w, "cmdAssRefresh");
    }
    if (Disabled(w, "cmdOrdRefresh")) {
        GiveBack(w, "cmdOrdRefresh");
        if (QWidget* picker = Button(*w, "dtpicAssStartDate")) {
            modules::SetProperty(*picker, "Value", modules::GetProperty(*w->widget(), "rest"));
        }
    }
}

void FundBooks(bool refreshAll) {
    const FundBookQuery waiting = Routes().fundBookWaiting;
    if (waiting == FundBookQuery::FundOrders) {
        AwaitFundBookQuery(FundBookQuery::None);
        GiveBack(IfVisible("frmMFOrderBook"));
    } else if (waiting == FundBookQuery::IpoOrders) {
        AwaitFundBookQuery(FundBookQuery::None);
        GiveBack(IfVisible("frmIPOOrderBook"));
    } else if (waiting == FundBookQuery::Holdings) {
        AwaitFundBookQuery(FundBookQuery::None);
        GiveBack(Named("frmMFHoldingBook"));
    } else if (refreshAll && waiting == FundBookQuery::Systematic) {
        AwaitFundBookQuery(FundBookQuery::None);
        GiveBack(Named("frmMFSysOrderBook"));
    }
}

void Act(int32_t kind, bool refreshAll) {
    switch (kind) {
        case kCashStatement:
            GiveBack(Named("frmCashStatement"));
            break;
        case kCashTransfer:
            if (forms::FormBase* w = Named("frmCashTransfer")) {
                Enable(*w, {"cmdrefresh"});
            }
            break;
        case kConversionQuery:
            GiveBack(Named("frmConversionLookup"));
            break;
        case kFundOrderBook:
            if (!refreshAll) {
                GiveBack(IfVisible("frmMFOrderBook"));
            }
            break;
        case kPositions: {
            forms::FormBase* equity = Named("frmEqOrderPosition");
            if (Disabled(equity)) {
                GiveBack(equity);
                if (refreshAll) {
                    Focus(equity);
                }
                break;
            }
            const auto deriv = GroupInstances("frmFNOTradePosition");
            // Refresh-all looks at the equity derivative window only.
            for (size_t g = 0; g < (refreshAll ? 1U : 3U); ++g) {
                forms::FormBase* w = deriv[g];
                if (Disabled(w)) {
                    GiveBack(w);
                    if (refreshAll) {
                        Focus(w);
                    }
                    break;
                }
            }
            break;
        }
        case kExercise:
            Exercise();
            break;
        case kMargins: {
            forms::FormBase* equity = Named("frmEquityMargins");
            if (Disabled(equity)) {
                GiveBack(equity);
            }
            // The end of one query releases the waiting window that asked last: a refused
            // query ends at once, while the one answered is still running.
            forms::FormBase* last = nullptr;
            for (forms::FormBase* w : GroupInstances("frmFnoMarginCons")) {
                if (!Disabled(w)) {
                    continue;
                }
                if (refreshAll) {
                    GiveBack(w);
                } else if (last == nullptr ||
                           modules::GetProperty(*w->widget(), "marginQuerySeq").toLongLong() >
                               modules::GetProperty(*last->widget(), "marginQuerySeq")
                                   .toLongLong()) {
                    last = w;
                }
            }
            GiveBack(last);
            break;
        }
        case kSystematicBook:
            if (!refreshAll) {
                GiveBack(Named("frmMFSysOrderBook"));
            }
            break;
        case kInvestorOrderBook:
            InvestorOrderBook(!refreshAll);
            break;
        case kInvestorTradeBook:
            if (forms::FormBase* w =
                    Named(notification::Routes().investorTradesSplit ? "frmInvestorTradeBook_Split"
                                                                     : "frmInvestorTradeBook")) {
                GiveBack(w);
                Enable(*w, {"cmdShowFilter", "cmdClose", "Command1"});
            }
            break;
        case kMarginStatement:
            GiveBack(Named("frmMarginStatement"));
            break;
        case kMarketNews:
            if (forms::FormBase* w = Named("frmMktNews")) {
                if (!refreshAll) {
                    modules::SetProperty(*w->widget(), "blAddData", false);
                }
                GiveBack(w, "cmdRefresh");
            }
            break;
        case kMarketStatistics:
            GiveBack(Named("frmMostActive"));
            break;
        case kOptionChain:
            if (forms::FormBase* w = Named("frmOptionChain")) {
                Enable(*w, {"Command1"});
                session::Flags().OptionChainReady = true;
                if (refreshAll) {
                    w->setCloseButtonEnabled(true);
                }
            }
            break;
        case kPayInPayOut:
            GiveBack(Named("frmPayinPayout"));
            break;
        case kInstrumentDetails:
            GiveBack(Named("frmSecurityInfo"));
            break;
        case kStockStatement:
            GiveBack(Named("frmStockStatement"));
            break;
        case kStockTransfer:
            GiveBack(Named("frmStockTransfer"));
            break;
        case kFundBooks:
            FundBooks(refreshAll);
            break;
        case kIpoOrderBook: {
            forms::FormBase* w = Named("frmIPOOrderBook");
            GiveBack(w);
            if (!refreshAll) {
                Focus(w);
            }
            break;
        }
        case kInvestorSpreadBook:
            if (forms::FormBase* w = Named("frmInvesterSpdQuery")) {
                GiveBack(w);
                if (!refreshAll) {
                    Enable(*w, {"cmdExport", "cmdShowFilter", "Command1"});
                    CallFixControls(*w);
                }
            }
            break;
        case kFundDpHoldings:
            GiveBack(Named("frmMFDP"));
            break;
        case kOrderHistory:
            if (forms::FormBase* w = Named("frmOrderTrail")) {
                Enable(*w, {"cmdClose", "cmdprint"});
                session::Flags().HistoryKeysReady = true;
                w->setCloseButtonEnabled(true);
            }
            break;
        default:
            break;  // no window of that kind
    }
}

}  // namespace

int16_t PendingQuery(int32_t kind) {
    return kind >= 0 && kind < kPendingEntries ? Table()[static_cast<size_t>(kind)] : 0;
}

void MarkQueryPending(int32_t kind) {
    if (InTable(kind)) {
        Table()[static_cast<size_t>(kind)] = static_cast<int16_t>(kind);
    }
}

void QueryEnd(int32_t kind) {
    if (InTable(kind)) {
        Table()[static_cast<size_t>(kind)] = 0;  // only this kind: other waits go on
    }
    Act(kind, false);
}

void RefreshAll() {
    std::array<int16_t, kPendingEntries>& table = Table();
    for (int32_t i = 1; i <= 29; ++i) {
        if (table[static_cast<size_t>(i)] != 0) {
            table[static_cast<size_t>(i)] = 0;
            Act(i, true);
        }
    }
}

void ReleaseQueryKind(int32_t kind) {
    refdata::Settings().WriteLog(
        session::Session().LogTrace, 1,
        QStringLiteral("Query of kind %1 timed out; window released").arg(kind));
    if (InTable(kind)) {
        Table()[static_cast<size_t>(kind)] = 0;
    }
    Act(kind, true);
}

}  // namespace notification
