/*
 * Decides whether a quick order may go out, by reading the ticket's boxes and telling or asking
 * the user through message boxes. run() works down a fixed list of tests, stops at the first
 * refusal and reports through the shared ValidationFailed, which it resets at each start, so the
 * caller has to read the flag right after the call. lotAndTick() answers by its return value
 * instead. openPrice() fetches the price that the last test in run() measures the typed price
 * against. The work of each method sits inside err::Guard, so a return in the body leaves that
 * body and not the method.
 */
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
#include "entry/QuickTicketControls.h"
#include "entry/QuickTicketShared.h"
#include "entry/frmEntrySet.h"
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

// Holds a reference, not a copy, so the controls must outlive this object. Nothing is read through
// it here; the pointers may be filled in after construction.
QuickTicketChecks::QuickTicketChecks(const QuickTicketControls& controls) : c_(controls) {}

void QuickTicketChecks::run() {
    auto& s = Shared();
    s.ValidationFailed = 0;
    err::Guard(Label("CheckValidation"), [&] {
        const bool edition4 = session::IsEdition(Edition::Ulvan);
        // Records a refusal. A null focus leaves the keyboard where it is, and clearProceed false
        // keeps ProceedWithOrder as it stood before; the two series refusals below use that.
        const auto block = [&](QWidget* focus, bool clearProceed = true) {
            s.ValidationFailed = 1;
            if (clearProceed) {
                s.ProceedWithOrder = false;
            }
            if (focus != nullptr) {
                focus->setFocus();
            }
        };
        const QString symbol = c_.edtSymbol->text().trimmed();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        // Equity must name its series in the symbol, except on the RixFirst exchange, where the
        // symbol goes straight to the general tests.
        if (c_.Product() == QLatin1String("EQUITY") && c_.Exchange() != names.RixFirst) {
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
                block(c_.edtSymbol, false);
                return;
            }
        }
        if (symbol.isEmpty()) {
            MsgBox(QStringLiteral("Enter Valid Symbol."), pr::vbInformation);
            block(c_.edtSymbol);
            return;
        }
        if (!mdlGenericCodes::CheckSymbolValidation(symbol, *c_.cmbexcode, *c_.cmbProduct)) {
            MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
            block(c_.edtSymbol);
            return;
        }
        const double qty = c_.Quantity();
        // The negated form also turns away a NaN, which a test for qty <= 0 would let through.
        if (!(qty > 0)) {
            MsgBox(QStringLiteral("Quantity should be greater than Zero."), pr::vbInformation);
            block(c_.edtQty);
            return;
        }
        // The limits of the last system information, as the full ticket checks them.
        const session::NotificationFlags& limits = session::Flags();
        // The question comes only above the limit; a quantity equal to it passes. A Yes just moves
        // on to the next test and leaves ProceedWithOrder alone, unlike the deviation questions
        // further down.
        if (qty > limits.SupervisorQtyLimit &&
            MsgBox(QStringLiteral("Quantity Violates the limit set by Supervisor. Continue?"),
                   pr::vbYesNo | pr::vbCritical) != pr::vbYes) {
            block(c_.edtQty);
            return;
        }
        // With a price of 250 and a limit of 100000, a quantity of 400 passes and 401 brings the
        // question. An order without a price has the value 0, so it stays under any positive
        // limit.
        if (qty * c_.Price() > vb::Val(limits.SupervisorValueLimit) &&
            MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                   pr::vbYesNo | pr::vbCritical) != pr::vbYes) {
            block(c_.edtprice);
            return;
        }
        if (c_.edtInvestorid->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Enter Investor ID."), pr::vbInformation);
            block(c_.edtInvestorid);
            return;
        }
        // The two deviation alerts below apply to the Ulvan edition alone; elsewhere the ticket
        // has passed at this point.
        if (!edition4) {
            return;
        }
        const frmEntrySet& set = modules::LoadedWindow<frmEntrySet>();
        // An alert box left empty sets no alert, as on the full ticket.
        const auto alert = [](const QString& text) {
            return text.isEmpty() ? 0.0 : vb::CDbl(text);
        };
        const double alertQty = alert(set.AlertQty());
        const double lot = c_.Lot();
        // The alert quantity counts lots: an alert of 10 with a lot of 25 asks above 250. When no
        // lot is known, Lot() gives 0 and the threshold drops to 0, so any quantity asks.
        if (alertQty > 0 && qty > alertQty * lot) {
            if (MsgBox(QStringLiteral("Quantity % Deviates,Do U want to Continue?"),
                       pr::vbYesNo | pr::vbInformation) != pr::vbYes) {
                block(c_.edtQty);
                return;
            }
            // The Yes is kept in the shared state, but a No at the price test below clears it
            // again.
            s.ProceedWithOrder = true;
        }
        const double alertPrice = alert(set.AlertPrice());
        const double price = c_.Price();
        if (alertPrice > 0 && price > 0) {
            const QString openText = openPrice();
            // The open price comes in ten-thousandths and is rounded to a whole number before the
            // band is taken: 1234567 becomes 123.4567 and then 123. An alert of 5 percent then
            // gives a band of 6.15.
            const double open = std::nearbyint(vb::CDbl(openText) / 10000.0);
            const double band = open * alertPrice / 100.0;
            // Both edges count as deviating: for an open of 123 and a band of 6.15, prices up to
            // 116.85 or from 129.15 ask. An open price of 0 makes the band 0 too, so any positive
            // price asks.
            if (price <= open - band || price >= open + band) {
                if (MsgBox(QStringLiteral("Price % Deviates,Do U want to Continue?"),
                           pr::vbYesNo | pr::vbInformation) != pr::vbYes) {
                    block(c_.edtprice);
                    return;
                }
                s.ProceedWithOrder = true;
            }
        }
    });
}

// The result is set as the last step of the guarded body, so a failure on the way leaves it false.
// Both tests always run: a ticket wrong in both shows two messages and ends with the focus in the
// price box.
bool QuickTicketChecks::lotAndTick() {
    bool passed = false;
    err::Guard(Label("LotandTickSizeValidation"), [&] {
        bool ok = true;
        const QString title = QStringLiteral("Pelk Order Entry");
        const double qty = c_.Quantity();
        const int32_t lot = c_.Lot();
        // With a lot of 25, 75 passes and 60 is refused. A lot of 0 means none is known, and the
        // test is skipped.
        if (qty != 0 && lot > 0 && !entry::IsMultipleOfStep(qty, lot)) {
            MsgBox(QStringLiteral("Quantity should be of order ") + QString::number(lot),
                   pr::vbInformation, title);
            c_.edtQty->setFocus();
            Shared().ProceedWithOrder = false;
            ok = false;
        }
        const double price = c_.Price();
        const QString group = mdlLineReader::KindOfProduct(c_.Product());
        // A product without a group gets a tick of 0, which switches off the price test below, as
        // a price of 0 does.
        const double tick =
            group.isEmpty() ? 0
                            : mdlLineReader::GetTickSize(c_.edtSymbol->text(),
                                                         c_.Exchange().trimmed().toUpper(), group);
        if (price != 0 && tick > 0 && !entry::IsMultipleOfStep(price, tick)) {
            MsgBox(QStringLiteral("Price should be of order ") + QString::number(tick),
                   pr::vbInformation, title);
            c_.edtprice->setFocus();
            Shared().ProceedWithOrder = false;
            ok = false;
        }
        passed = ok;
    });
    return passed;
}

// Shows its own messages and may move the focus although it is const, because it changes the
// widgets and not this object. The result is assigned last, so an early return gives an empty
// string.
QString QuickTicketChecks::openPrice() const {
    QString open;
    err::Guard(Label("getOpenPrice"), [&] {
        QString symbol = c_.edtSymbol->text().trimmed();
        QString series;
        if (c_.Product() == QLatin1String("EQUITY") &&
            c_.Exchange() == refdata::MarketDisplayNames().RixSecond) {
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
                c_.edtSymbol->setFocus();
                return;
            }
            // The series has to be read before the next line strips it from the symbol. Other
            // products and exchanges keep the whole symbol and pass an empty series.
            series = mdlMain::GetSeriesFromSymbol(symbol);
            symbol = mdlMain::StripSeriesSuffix(symbol);
        }
        const QString unique = mdlLineReader::GetUniqueIDByExchange(
            symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(c_.Exchange().trimmed()),
            QStringLiteral("ES"), series);
        // The id's first two characters are left out. The named array keeps the writable,
        // null-terminated buffer alive during the library call.
        QByteArray token = unique.mid(2).toLatin1();
        // Loaded once, by the first call that gets this far; a failed load is remembered as 0 and
        // not tried again. Without the library or its procedure the result is the text "0", not an
        // empty one.
        static const uint32_t sm = platform::LoadLibrary("ScripMaster.dll");
        auto* get = sm != 0 ? platform::BindProc<pelk::scripmaster::GetstkopenpriceFn>(
                                  sm, "Getstkopenprice")
                            : nullptr;
        open = QString::number(get != nullptr ? get(token.data()) : 0);
    });
    return open;
}

}  // namespace entry
