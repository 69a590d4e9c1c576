#include "entry/QuickTicketChecks.h"

#include <QLineEdit>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "entry/EntryRules.h"
#include "entry/QuickTicketShared.h"
#include "entry/frmEntrySet.h"
#include "entry/frmQOrderEntry.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/LookAheadList.h"

namespace entry {

using prompt::MsgBox;
using session::Edition;
namespace pr = prompt;
using namespace quick;

QuickTicketChecks::QuickTicketChecks(frmQOrderEntry& ticket) : w_(ticket) {}

void QuickTicketChecks::run() {
    auto& s = Shared();
    s.ValidationFailed = 0;
    err::Guard(Label("CheckValidation"), [&] {
        const bool edition4 = session::IsEdition(Edition::Ulvan);
        const auto block = [&](QWidget* focus, bool clearProceed = true) {
            s.ValidationFailed = 1;
            if (clearProceed) {
                s.ProceedWithOrder = false;
            }
            if (focus != nullptr) {
                focus->setFocus();
            }
        };
        const QString symbol = w_.edtSymbol_->text().trimmed();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        if (w_.Product() == QLatin1String("EQUITY") && w_.Exchange() != names.RixFirst) {
            if (!mdlMain::HasSeriesSuffix(symbol)) {
                MsgBox(
                    edition4
                        ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                        : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                    pr::vbInformation, QStringLiteral("Symbol field Validation"));
                block(nullptr, false);
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(symbol)) {
                MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
                block(w_.edtSymbol_, false);
                return;
            }
        }
        if (symbol.isEmpty()) {
            MsgBox(QStringLiteral("Enter Valid Symbol."), pr::vbInformation);
            block(w_.edtSymbol_);
            return;
        }
        if (!mdlGenericCodes::CheckSymbolValidation(symbol, *w_.cmbexcode_, *w_.cmbProduct_)) {
            MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
            block(w_.edtSymbol_);
            return;
        }
        const double qty = w_.Quantity();
        if (!(qty > 0)) {
            MsgBox(QStringLiteral("Quantity should be greater than Zero."), pr::vbInformation);
            block(w_.edtQty_);
            return;
        }
        // The limits of the last system information, as the full ticket checks them.
        const session::NotificationFlags& limits = session::Flags();
        if (qty > limits.SupervisorQtyLimit &&
            MsgBox(QStringLiteral("Quantity Violates the limit set by Supervisor. Continue?"),
                   pr::vbYesNo | pr::vbCritical) != pr::vbYes) {
            block(w_.edtQty_);
            return;
        }
        if (qty * w_.Price() > vb::Val(limits.SupervisorValueLimit) &&
            MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                   pr::vbYesNo | pr::vbCritical) != pr::vbYes) {
            block(w_.edtprice_);
            return;
        }
        if (w_.edtInvestorid_->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Enter Investor ID."), pr::vbInformation);
            block(w_.edtInvestorid_);
            return;
        }
        if (!edition4) {
            return;
        }
        const frmEntrySet& set = modules::LoadedWindow<frmEntrySet>();
        // An alert box left empty sets no alert, as on the full ticket.
        const auto alert = [](const QString& text) {
            return text.isEmpty() ? 0.0 : vb::CDbl(text);
        };
        const double alertQty = alert(set.AlertQty());
        const double lot = w_.GetLot();
        if (alertQty > 0 && qty > alertQty * lot) {
            if (MsgBox(QStringLiteral("Quantity % Deviates,Do U want to Continue?"),
                       pr::vbYesNo | pr::vbInformation) != pr::vbYes) {
                block(w_.edtQty_);
                return;
            }
            s.ProceedWithOrder = true;
        }
        const double alertPrice = alert(set.AlertPrice());
        const double price = w_.Price();
        if (alertPrice > 0 && price > 0) {
            const QString openText = openPrice();
            const double open = std::nearbyint(vb::CDbl(openText) / 10000.0);
            const double band = open * alertPrice / 100.0;
            if (price <= open - band || price >= open + band) {
                if (MsgBox(QStringLiteral("Price % Deviates,Do U want to Continue?"),
                           pr::vbYesNo | pr::vbInformation) != pr::vbYes) {
                    block(w_.edtprice_);
                    return;
                }
                s.ProceedWithOrder = true;
            }
        }
    });
}

bool QuickTicketChecks::lotAndTick() {
    bool passed = false;
    err::Guard(Label("LotandTickSizeValidation"), [&] {
        bool ok = true;
        const QString title = QStringLiteral("Pelk Order Entry");
        const double qty = w_.Quantity();
        const int32_t lot = w_.GetLot();
        if (qty != 0 && lot > 0 && !entry::IsMultipleOfStep(qty, lot)) {
            MsgBox(QStringLiteral("Quantity should be of order ") + QString::number(lot),
                   pr::vbInformation, title);
            w_.edtQty_->setFocus();
            Shared().ProceedWithOrder = false;
            ok = false;
        }
        const double price = w_.Price();
        const QString group = mdlLineReader::KindOfProduct(w_.Product());
        const double tick =
            group.isEmpty() ? 0
                            : mdlLineReader::GetTickSize(w_.edtSymbol_->text(),
                                                         w_.Exchange().trimmed().toUpper(), group);
        if (price != 0 && tick > 0 && !entry::IsMultipleOfStep(price, tick)) {
            MsgBox(QStringLiteral("Price should be of order ") + QString::number(tick),
                   pr::vbInformation, title);
            w_.edtprice_->setFocus();
            Shared().ProceedWithOrder = false;
            ok = false;
        }
        passed = ok;
    });
    return passed;
}

QString QuickTicketChecks::openPrice() const {
    QString open;
    err::Guard(Label("getOpenPrice"), [&] {
        QString symbol = w_.edtSymbol_->text().trimmed();
        QString series;
        if (w_.Product() == QLatin1String("EQUITY") &&
            w_.Exchange() == refdata::MarketDisplayNames().RixSecond) {
            if (!mdlMain::HasSeriesSuffix(symbol)) {
                MsgBox(
                    session::IsEdition(Edition::Ulvan)
                        ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                        : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                    pr::vbInformation, QStringLiteral("Symbol field Validation"));
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(symbol)) {
                MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
                w_.edtSymbol_->setFocus();
                return;
            }
            series = mdlMain::GetSeriesFromSymbol(symbol);
            symbol = mdlMain::StripSeriesSuffix(symbol);
        }
        const QString unique = mdlLineReader::GetUniqueIDByExchange(
            symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(w_.Exchange().trimmed()),
            QStringLiteral("ES"), series);
        QByteArray token = unique.mid(2).toLatin1();
        static const uint32_t sm = platform::LoadLibrary("ScripMaster.dll");
        auto* get = sm != 0 ? platform::BindProc<pelk::scripmaster::GetstkopenpriceFn>(
                                  sm, "Getstkopenprice")
                            : nullptr;
        open = QString::number(get != nullptr ? get(token.data()) : 0);
    });
    return open;
}

}  // namespace entry
