// Filling the order add and modify records from the ticket, the market lot of its instrument
// and the 32-bit range test of the price keys.

#include <QDate>

#include "core/err/Guard.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "entry/frmEQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "pelk/records/text_room.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainRoutines.h"

using pelk::common::Exchange;
using session::Edition;

namespace entry {

QString MasterEquitySymbol(const QString& shown) {
    const QString symbol = vb::Trim(shown);
    return mdlMain::HasSeriesSuffix(symbol) ? mdlMain::StripSeriesSuffix(symbol) : symbol;
}

int32_t MinDisclosedPercent(const QString& x, const QString& t) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const int32_t* pct = session::Flags().MinDisclosedPercent;
    const bool currency = t == QLatin1String("FUTCUR") || t == QLatin1String("OPTCUR");
    if (x == n.NseEquity && t == QLatin1String("EQUITY")) {
        return pct[0];
    }
    if (x == n.BseEquity && t == QLatin1String("EQUITY")) {
        return pct[1];
    }
    if (x == n.NseCurrency && currency) {
        return pct[4];
    }
    if (x == n.Mcx && currency) {
        return pct[5];
    }
    if (x == n.Ncd && t == QLatin1String("FUTCOM")) {
        return pct[7];
    }
    if (x == n.Mcd && t == QLatin1String("FUTCOM")) {
        return pct[6];
    }
    return pct[8];
}

namespace {
template <typename Record, typename Rooms>
QString TooLongText(const Record& record, const Rooms& rooms) {
    const auto t = pelk::records::FirstTooLong(record.rec, rooms);
    return t ? QString::fromStdString(pelk::records::TooLongText(*t)) : QString();
}
}  // namespace

QString TooLong(const AddRecord& record) {
    return TooLongText(record, pelk::records::kOrderAddRoom);
}
QString TooLong(const ModifyRecord& record) {
    return TooLongText(record, pelk::records::kOrderModifyRoom);
}

InvestorRecord& InvestorOrderToModify() {
    static InvestorRecord record;
    return record;
}

}  // namespace entry

namespace {

bool Shown(const QWidget* w) {
    return !w->isHidden();
}

// The leading number of the text, rounded half to even; beyond 32 bits: error 6.
int32_t Value(const QString& text) {
    return vb::CLng(vb::Val(text));
}
// The leading number times the scale (10000 for prices, 100 for percentages).
int32_t Scaled(const QString& text, double scale) {
    return vb::CLng(vb::Val(text) * scale);
}

int32_t FillTypeIndex(const QString& name) {
    return mdlEnum::OrderFillTypeIndex(name, session::Session().Edition);
}

// GTD on BSE goes as GTS; on NSE and MCX as DAY.
int32_t GtdRule(int32_t exchange, int32_t fill) {
    if (exchange == Exchange::Bse && fill == 4) {
        return 5;
    }
    if ((exchange == Exchange::Nse || exchange == Exchange::Mcx) && fill == 4) {
        return 0;
    }
    return fill;
}

int32_t DateNumber(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace

bool frmEQOrderEntry::HandleDatatypeOverflow(double value) {
    return vb::FitsLong(value);
}

int32_t frmEQOrderEntry::GetLot() {
    return c_.lot();
}

bool frmEQOrderEntry::UpdateFormToRec() {
    return err::Guard(QStringLiteral("frmEQOrderEntry.UpdateFormToRec"), [&] {
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        const int edition = session::Session().Edition;
        const QString caption = c_.cmd_Order->text().toUpper();
        if (caption == QLatin1String("BUY &ORDER")) {
            c.Side = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            c.Side = QStringLiteral("SELL");
        }
        const QString exchangeText = c_.cmbexcode->Text();
        const bool rix = exchangeText == names.RixFirst;
        const bool vey = exchangeText == names.RixSecond;
        const int32_t validity = c_.ExpDT->isEnabled() ? DateNumber(c_.ExpDT->date()) : 0;
        const bool shortTicked = c_.chkShortSell->Value() == 1;

        if (!Modifying()) {
            entry::AddRecord next;
            auto& r = next.rec;
            r.BulkFlag = 0;
            r.ValidityDate = validity;
            const bool settlorBox = c_.edtSettlerID->isEnabled() && Shown(c_.edtSettlerID);
            if (edition == Edition::Ulvan) {
                next.SetText(entry::AddRecord::ShortSell,
                             settlorBox ? vb::Trim(c_.edtSettlerID->text()) : QString());
            } else if (settlorBox) {
                next.SetText(entry::AddRecord::Settlor, vb::Trim(c_.edtSettlerID->text()));
            } else if (c_.cmbBwClass->isEnabled() && Shown(c_.cmbBwClass)) {
                next.SetText(entry::AddRecord::Settlor, c_.cmbBwClass->Text());
            }
            const QString symbol = vb::Trim(c_.edtSymbol->text());
            r.InstrumentKind = 8;
            if (!symbol.isEmpty()) {
                QString sent = symbol;
                if (rix) {
                    sent += QStringLiteral("-NR");
                } else if (vey) {
                    sent += QLatin1Char('-') + c_.lbltxtBoard->text();
                }
                next.SetText(entry::AddRecord::Symbol, sent);
                r.SegmentNo =
                    mdlGenericCodes::GetSegmentNoByDisplayName(exchangeText, c_.edtSymbol->text());
            }
            r.OrderType = mdlEnum::GetOrderTypeIndexByName(c_.cmbmtype->Text());
            r.Quantity = c_.edtQty->text().isEmpty() ? 0 : Value(c_.edtQty->text());
            const QString dq = c_.edtdqty->text();
            r.DisclosedQty =
                !dq.isEmpty() && c_.lbldqty->text() == QLatin1String("Repln Qty") ? Value(dq) : 0;
            r.MinFillQty =
                c_.lbldqty->text() == QLatin1String("Min Fill") && edition == Edition::Ulvan
                    ? Value(dq)
                    : 0;
            r.Price = c_.edtprice->text().isEmpty() ? 0 : Scaled(c_.edtprice->text(), 10000);
            r.TriggerPrice = c_.edtTriggerPrice->text().isEmpty()
                                 ? 0
                                 : Scaled(c_.edtTriggerPrice->text(), 10000);
            r.ProtectionPct =
                c_.edtPercen->text().isEmpty() ? 0 : Scaled(c_.edtPercen->text(), 100);
            r.Exchange = mdlEnum::GetExchangeIndexByName(exchangeText);
            r.FillType = FillTypeIndex(c_.cmbfilltype->Text());
            if (r.Exchange == Exchange::Nse && r.FillType == 3) {
                r.FillType = 2;
            }
            r.FillType = GtdRule(r.Exchange, r.FillType);
            r.Settlement = mdlEnum::GetProductIndexByName(c_.cmbsettype->Text());
            r.Side = mdlEnum::GetBuySellIndexByName(c.Side);
            if (c.Side == QLatin1String("SELL") && shortTicked) {
                r.Side = 2;
            }
            const QString investor = vb::Trim(c_.edtInvestorID->text());
            QString lastInvestor = c.RetainedAccount;
            if (!investor.isEmpty()) {
                next.SetText(entry::AddRecord::Investor, investor);
                lastInvestor =
                    d.RetainAccountCode == 1 ? investor : vb::Trim(refdata::Settings().OfficeID());
                if (d.RetainAccountCode == 0 && d.RetainOfficeId == 0) {
                    lastInvestor.clear();
                }
            }
            r.PriceConfirmed = 1;
            if (Shown(c_.lblSettlerID)) {
                next.SetText(entry::AddRecord::ShortSell,
                             shortTicked ? vb::Trim(c_.edtSettlerID->text()) : QString());
                if (shortTicked) {
                    c_.edtSettlerID->clear();
                }
            } else if (edition != Edition::Ulvan) {
                next.SetText(entry::AddRecord::ShortSell, QString());
            }
            // Only a record filled to its end replaces the one the components read.
            records_.add = next;
            c.RetainedAccount = lastInvestor;
        } else {
            entry::ModifyRecord next;
            auto& r = next.rec;
            r.SegmentNo =
                mdlGenericCodes::GetSegmentNoByDisplayName(exchangeText, c_.edtSymbol->text());
            r.ExchangeCode = vb::CLng(QStringView(
                mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(exchangeText))));
            r.Quantity = c_.edtQty->text().isEmpty() ? 0 : vb::CLng(QStringView(c_.edtQty->text()));
            const QString dq = c_.edtdqty->text();
            r.DisclosedQty = !dq.isEmpty() && c_.lbldqty->text() == QLatin1String("Repln Qty")
                                 ? vb::CLng(QStringView(dq))
                                 : 0;
            r.Price = c_.edtprice->text().isEmpty() ? 0 : Scaled(c_.edtprice->text(), 10000);
            r.TriggerPrice = c_.edtTriggerPrice->text().isEmpty()
                                 ? 0
                                 : Scaled(c_.edtTriggerPrice->text(), 10000);
            r.OrderType = c_.cmbmtype->Text().isEmpty()
                              ? 0
                              : mdlEnum::GetOrderTypeIndexByName(c_.cmbmtype->Text());
            r.Exchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
            r.FillType =
                c_.cmbfilltype->Text().isEmpty() ? 0 : FillTypeIndex(c_.cmbfilltype->Text());
            r.ValidityDate = validity;
            r.FillType = GtdRule(r.Exchange, r.FillType);
            r.Settlement = mdlEnum::GetProductIndexByName(c_.cmbsettype->Text());
            r.ExecutedQty = c.ExecutedQty;
            r.LastModDate = modStrings::DateToNumber(c.LastModDate);
            next.SetText(entry::ModifyRecord::Timestamp, c.Timestamp);
            next.SetText(entry::ModifyRecord::Reference, c.ReferenceId);
            r.ProtectionPct = vb::CLng(c.ProtectPercent * 100);
            r.PendingQty = c.PendingQty;
            next.SetText(entry::ModifyRecord::Investor, c.InvestorId);
            r.MinFillQty = c.MinQty;
            QString symbol = c.Symbol;
            if (rix) {
                symbol += QStringLiteral("-NR");
            } else if (vey) {
                symbol += QLatin1Char('-') + c.Board;
            }
            next.SetText(entry::ModifyRecord::Symbol, symbol);
            next.SetText(entry::ModifyRecord::OrderRef, c.OrderRef);
            r.Side = shortTicked ? 2 : mdlEnum::GetBuySellIndexByName(c.Side);
            r.PriceConfirmed = 1;
            records_.modify = next;
        }
        c_.chkShortSell->setValue(0);
    });
}
