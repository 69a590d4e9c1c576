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
    int32_t lot = 0;
    err::Guard(QStringLiteral("frmEQOrderEntry.GetLot"), [&] {
        const QString symbol = vb::Trim(edtSymbol_->text());
        if (symbol.isEmpty()) {
            return;
        }
        const QString exchange = vb::Trim(cmbexcode_->Text()).toUpper();
        const QString type = vb::Trim(cmbProduct_->Text()).toUpper();
        if (type == QLatin1String("EQUITY")) {
            lot = mdlLineReader::GetLotSize(entry::MasterEquitySymbol(symbol), exchange,
                                            QStringLiteral("EQUITY"), lbltxtBoard_->text());
        } else if (type.startsWith(QLatin1Char('F'))) {
            lot = mdlLineReader::GetLotSize(symbol, exchange, QStringLiteral("FX"));
        } else if (type.startsWith(QLatin1Char('O'))) {
            lot = mdlLineReader::GetLotSize(symbol, exchange, QStringLiteral("OP"));
        }
    });
    return lot;
}

bool frmEQOrderEntry::UpdateFormToRec() {
    return err::Guard(QStringLiteral("frmEQOrderEntry.UpdateFormToRec"), [&] {
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        const int edition = session::Session().Edition;
        const QString caption = cmd_Order_->text().toUpper();
        if (caption == QLatin1String("BUY &ORDER")) {
            c.Side = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            c.Side = QStringLiteral("SELL");
        }
        const QString exchangeText = cmbexcode_->Text();
        const bool rix = exchangeText == names.RixFirst;
        const bool vey = exchangeText == names.RixSecond;
        const int32_t validity = ExpDT_->isEnabled() ? DateNumber(ExpDT_->date()) : 0;
        const bool shortTicked = chkShortSell_->Value() == 1;

        if (!Modifying()) {
            entry::AddRecord next;
            auto& r = next.rec;
            r.BulkFlag = 0;
            r.ValidityDate = validity;
            const bool settlorBox = edtSettlerID_->isEnabled() && Shown(edtSettlerID_);
            if (edition == Edition::Ulvan) {
                next.SetText(entry::AddRecord::ShortSell,
                             settlorBox ? vb::Trim(edtSettlerID_->text()) : QString());
            } else if (settlorBox) {
                next.SetText(entry::AddRecord::Settlor, vb::Trim(edtSettlerID_->text()));
            } else if (cmbBwClass_->isEnabled() && Shown(cmbBwClass_)) {
                next.SetText(entry::AddRecord::Settlor, cmbBwClass_->Text());
            }
            const QString symbol = vb::Trim(edtSymbol_->text());
            r.InstrumentKind = 8;
            if (!symbol.isEmpty()) {
                QString sent = symbol;
                if (rix) {
                    sent += QStringLiteral("-NR");
                } else if (vey) {
                    sent += QLatin1Char('-') + lbltxtBoard_->text();
                }
                next.SetText(entry::AddRecord::Symbol, sent);
                r.SegmentNo =
                    mdlGenericCodes::GetSegmentNoByDisplayName(exchangeText, edtSymbol_->text());
            }
            r.OrderType = mdlEnum::GetOrderTypeIndexByName(cmbmtype_->Text());
            r.Quantity = edtQty_->text().isEmpty() ? 0 : Value(edtQty_->text());
            const QString dq = edtdqty_->text();
            r.DisclosedQty =
                !dq.isEmpty() && lbldqty_->text() == QLatin1String("Repln Qty") ? Value(dq) : 0;
            r.MinFillQty =
                lbldqty_->text() == QLatin1String("Min Fill") && edition == Edition::Ulvan
                    ? Value(dq)
                    : 0;
            r.Price = edtprice_->text().isEmpty() ? 0 : Scaled(edtprice_->text(), 10000);
            r.TriggerPrice =
                edtTriggerPrice_->text().isEmpty() ? 0 : Scaled(edtTriggerPrice_->text(), 10000);
            r.ProtectionPct = edtPercen_->text().isEmpty() ? 0 : Scaled(edtPercen_->text(), 100);
            r.Exchange = mdlEnum::GetExchangeIndexByName(exchangeText);
            r.FillType = FillTypeIndex(cmbfilltype_->Text());
            if (r.Exchange == Exchange::Nse && r.FillType == 3) {
                r.FillType = 2;
            }
            r.FillType = GtdRule(r.Exchange, r.FillType);
            r.Settlement = mdlEnum::GetProductIndexByName(cmbsettype_->Text());
            r.Side = mdlEnum::GetBuySellIndexByName(c.Side);
            if (c.Side == QLatin1String("SELL") && shortTicked) {
                r.Side = 2;
            }
            const QString investor = vb::Trim(edtInvestorID_->text());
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
            if (Shown(lblSettlerID_)) {
                next.SetText(entry::AddRecord::ShortSell,
                             shortTicked ? vb::Trim(edtSettlerID_->text()) : QString());
                if (shortTicked) {
                    edtSettlerID_->clear();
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
                mdlGenericCodes::GetSegmentNoByDisplayName(exchangeText, edtSymbol_->text());
            r.ExchangeCode = vb::CLng(QStringView(
                mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(exchangeText))));
            r.Quantity = edtQty_->text().isEmpty() ? 0 : vb::CLng(QStringView(edtQty_->text()));
            const QString dq = edtdqty_->text();
            r.DisclosedQty = !dq.isEmpty() && lbldqty_->text() == QLatin1String("Repln Qty")
                                 ? vb::CLng(QStringView(dq))
                                 : 0;
            r.Price = edtprice_->text().isEmpty() ? 0 : Scaled(edtprice_->text(), 10000);
            r.TriggerPrice =
                edtTriggerPrice_->text().isEmpty() ? 0 : Scaled(edtTriggerPrice_->text(), 10000);
            r.OrderType = cmbmtype_->Text().isEmpty()
                              ? 0
                              : mdlEnum::GetOrderTypeIndexByName(cmbmtype_->Text());
            r.Exchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
            r.FillType = cmbfilltype_->Text().isEmpty() ? 0 : FillTypeIndex(cmbfilltype_->Text());
            r.ValidityDate = validity;
            r.FillType = GtdRule(r.Exchange, r.FillType);
            r.Settlement = mdlEnum::GetProductIndexByName(cmbsettype_->Text());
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
        chkShortSell_->setValue(0);
    });
}
