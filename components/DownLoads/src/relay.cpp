// The instrument information relay: the detail windows' queries go to the server as "INSINFOQ",
// and each answer with response code 0 becomes the flat record its window reads. There is no
// pairing and no end record: a window that gets no answer relies on its own timeout.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "downloads.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/datetime.h"
#include "pelk/common/instrument_info.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/downloads.h"

namespace downloads {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

// The texts of one published record, alive until the publication returns.
class Texts {
public:
    // The pointer belongs to the entry just added, so a record filled through it may be read only
    // while this object lives. Each call adds its own entry, even for a repeated text.
    char16_t* operator()(std::string_view text) {
        texts_.emplace_back(text);
        return texts_.back().get();
    }
    // A single blank for an empty text.
    char16_t* OrBlank(std::string_view text) { return (*this)(text.empty() ? " " : text); }
    // For amounts the record carries as text: 1500 becomes "1500", and 0 becomes "0" rather than a
    // blank.
    char16_t* Number(int64_t value) { return (*this)(std::to_string(value)); }

private:
    std::vector<platform::Bstr> texts_;
};

bool ReadQuery(std::string_view topic, const void* data, intptr_t length,
               rec::InstrumentInfoRequestRec& out) {
    // A longer record is accepted and its tail ignored; only a shorter one is refused, and out is
    // then left as the caller set it.
    if (length < static_cast<intptr_t>(sizeof out)) {
        LogError(std::string(topic) + ": short record " + std::to_string(length) + " < " +
                 std::to_string(sizeof out));
        return false;
    }
    std::memcpy(&out, data, sizeof out);
    return true;
}

// Fills what the instrument and spread queries have in common. A template, because the two bodies
// are separate types with the same setters; the caller adds the one field that differs, the report
// type or the CIF code.
template <typename Query>
void FillQuery(Query& q, const rec::InstrumentInfoRequestRec& r) {
    // One clock reading serves both the date and the time, so the pair cannot straddle midnight.
    const pc::LocalClock now = pc::LocalNow();
    const std::string symbol = pc::WideToChar(r.Symbol);
    // Product 2 is looked up by symbol alone, in the BSE table for exchange 1 and in the NSE table
    // for any other exchange. Other products need the product and exchange as well: product 2 on
    // exchange 3 takes the NSE lookup, product 1 on exchange 3 the derivative one.
    const std::string unique =
        r.Product == 2 ? (r.Exchange == 1 ? Scrip().GetUniqSymForBSESymSR(symbol)
                                          : Scrip().GetUniqSymForNSESymSR(symbol))
                       : Scrip().GetDerivUniqueSymbolByProdExch(symbol, r.Product, r.Exchange);
    // Sendable has already refused an exchange whose code is empty, so it must run before this
    // function.
    q.SetExchangeID(pc::ExchangeToCode(r.Exchange));
    q.SetProductType(r.Product);
    q.SetSymbol(unique);
    q.SetTransactDate(pc::DateTextToNumber(pc::GetDateText(now)));
    q.SetTransactTime(pc::TimeTextToNumber(pc::GetTimeStampText(now)));
}

// A product and report type the code tables can carry; else the query is refused.
bool Sendable(const rec::InstrumentInfoRequestRec& r, bool withReport) {
    // The report type counts only when withReport is set: a value of 3 stops an instrument query
    // but not a spread query, whose body has no report type set.
    if (pc::ProductToCode(r.Product).empty() || pc::ExchangeToCode(r.Exchange).empty() ||
        (withReport && (r.ReportType < 0 || r.ReportType > 2))) {
        LogError("INSINFREQ: product " + std::to_string(r.Product) + ", exchange " +
                 std::to_string(r.Exchange) + " or report type " + std::to_string(r.ReportType) +
                 " out of range; not sent");
        return false;
    }
    return true;
}

// Reads the header first, because its report type tells which parts follow, then fills one flat
// record from the parts present. Fields of an absent part are zero, or a blank where they are
// texts.
void PublishInstrumentInfo(pc::ConstBytes body) {
    pc::TSecurityInfoResp head;
    pc::TInstrInfoStructResp info;
    pc::TInstStatStructResp stats;
    // Carried through the Unpack calls, so each part is read from where the one before it ended.
    // The order header, info, stats must therefore stay.
    int offset = 0;
    if (head.Unpack(body, &offset) < 0) {
        LogError("INSINFOP: the header does not read; dropped");
        return;
    }
    const int32_t type = head.GetReportType();
    // Type 0 brings the info part, 1 the statistics and 2 both. Any other value sets neither flag,
    // and the record goes out with zeros and blanks.
    const bool hasInfo = type == 0 || type == 2;
    const bool hasStats = type == 1 || type == 2;
    // An absent part is not unpacked, so it neither fails nor moves the offset. One failing part
    // drops the whole reply; no half-filled record is published.
    if ((hasInfo && info.Unpack(body, &offset) < 0) ||
        (hasStats && stats.Unpack(body, &offset) < 0)) {
        LogError("INSINFOP: the body is shorter than its report type " + std::to_string(type) +
                 " needs; dropped");
        return;
    }
    // Owns every text that r points to, so it must stay in scope until Publish has returned.
    Texts t;
    rec::InstrumentInfoRec r{};
    if (hasInfo) {
        r.ExchToken = info.GetExchToken();
        r.FaceValue = info.GetFaceValue();
        r.TickSize = info.GetTickSize();
        r.LotSize = info.GetLotSize();
        r.PriceFilterHigh = info.GetPriceFilterHigh();
        r.PriceFilterLow = info.GetPriceFilterLow();
        r.BCStartDate = info.GetBCStartDate();
        r.BCEndDate = info.GetBCEndDate();
        r.ExDate = info.GetExDate();
        r.NDStartDate = info.GetNDStartDate();
        r.NDEndDate = info.GetNDEndDate();
        r.Recdate = info.GetRecdate();
        r.CeilingQty = info.GetCeilingQty();
        r.IssuedQty = info.GetIssuedQty();
        r.ListDate = info.GetListDate();
        r.ForeignPct = info.GetForeignPct();
        r.IssuedPrice = info.GetIssuedPrice();
        r.SecurityName = t(info.GetSecurityName());
        r.Purpose = t(info.GetPurpose());
        r.Series = t(info.GetSeries());
        r.ISINCode = t(info.GetISINCode());
        r.ExchInsStat = t(info.GetExchInsStat());
        // Only the three remarks turn an empty text into a blank; the texts above are passed on
        // empty.
        r.InsRemark1 = t.OrBlank(info.GetInsRemark1());
        r.InsRemark2 = t.OrBlank(info.GetInsRemark2());
        r.InsRemark3 = t.OrBlank(info.GetInsRemark3());
        r.ParValue = t.Number(info.GetParValue());
        r.ForeignHolding = t.Number(info.GetForeignHolding());
    } else {
        // Gives each text of the missing part its own blank, so the window finds no null pointer.
        // A text field added to the info branch belongs in this list too.
        for (char16_t** p :
             {&r.SecurityName, &r.Purpose, &r.Series, &r.ISINCode, &r.ExchInsStat, &r.InsRemark1,
              &r.InsRemark2, &r.InsRemark3, &r.ParValue, &r.ForeignHolding}) {
            *p = t(" ");
        }
    }
    if (hasStats) {
        r.WToDHPrice = stats.GetWToDHPrice();
        r.WToDLPrice = stats.GetWToDLPrice();
        r.WToDNoTrds = stats.GetWToDNoTrds();
        r.WToDVolume = stats.GetWToDVolume();
        r.MToDHPrice = stats.GetMToDHPrice();
        r.MToDLPrice = stats.GetMToDLPrice();
        r.MToDNoTrds = stats.GetMToDNoTrds();
        r.MToDVolume = stats.GetMToDVolume();
        r.YToDHPrice = stats.GetYToDHPrice();
        r.YToDLPrice = stats.GetYToDLPrice();
        r.YToDNoTrds = stats.GetYToDNoTrds();
        r.YToDVolume = stats.GetYToDVolume();
        r.twleMHPrice = stats.GettwleMHPrice();
        r.twleMDdLPrice = stats.GettwleMDdLPrice();
        r.twleMNoTrds = stats.GettwleMNoTrds();
        r.twleMVolume = stats.GettwleMVolume();
        r.allTimeHPrice = stats.GetallTimeHPrice();
        r.allTimeDdLPrice = stats.GetallTimeDdLPrice();
        r.allTimeNoTrds = stats.GetallTimeNoTrds();
        r.allTimeVolume = stats.GetallTimeVolume();
        // Turnovers travel as decimal text, unlike the prices, trade counts and volumes above,
        // which are copied as numbers.
        r.WToDTurnover = t.Number(stats.GetWToDTurnover());
        r.MToDTurnover = t.Number(stats.GetMToDTurnover());
        r.YToDTurnover = t.Number(stats.GetYToDTurnover());
        r.twleMTurnover = t.Number(stats.GettwleMTurnover());
        r.allTimeTurnover = t.Number(stats.GetallTimeTurnover());
    } else {
        // The same blanks for the statistics texts; the numeric fields keep the zeros from r{}.
        for (char16_t** p : {&r.WToDTurnover, &r.MToDTurnover, &r.YToDTurnover, &r.twleMTurnover,
                             &r.allTimeTurnover}) {
            *p = t(" ");
        }
    }
    Publish("UIINSINFREP", &r, sizeof r);
}

// Turns one contract body into one flat record. There is no report type here, so the body is read
// in a single step and every field is filled from it; empty texts stay empty.
void PublishContractInfo(pc::ConstBytes body) {
    pc::TContractDetailRsp c;
    int offset = 0;
    if (c.UnpackInPlace(body, &offset) < 0) {
        LogError("FNOINFOP: the body does not read; dropped");
        return;
    }
    Texts t;
    rec::ContractInfoRec r{};
    r.ExpiryDate = c.GetExpiryDate();
    r.StrikePrice = c.GetStrikePrice();
    r.ExchTokenNo = c.GetExchTokenNo();
    r.TickSize = c.GetTickSize();
    r.PriceFilterHigh = c.GetPriceFilterHigh();
    r.PriceFilterLow = c.GetPriceFilterLow();
    r.PriceQuotationUnits = c.GetPriceQuotationUnits();
    r.CarryFrwdMrgnPct = c.GetCarryFrwdMrgnPct();
    r.IntraDayMrgnPct = c.GetIntraDayMrgnPct();
    r.GrossExpMrgnPct = c.GetGrossExpMrgnPct();
    r.TenderStartDate = c.GetTenderStartDate();
    r.TenderEndDate = c.GetTenderEndDate();
    r.AdditionalBuyMargin = c.GetAdditionalBuyMargin();
    r.AdditionalSellMargin = c.GetAdditionalSellMargin();
    r.TenderBuyMargin = c.GetTenderBuyMargin();
    r.TenderSellMargin = c.GetTenderSellMargin();
    r.ExchID = t(c.GetExchID());
    r.UnderlyngSymbol = t(c.GetUnderlyngSymbol());
    r.InstrumentType = t(c.GetInstrumentType());
    r.OptionType = t(c.GetOptionType());
    r.LotQty = t.Number(c.GetLotQty());
    r.QtyMultiplier = t.Number(c.GetQtyMultiplier());
    r.PriceQuotationMetric = t(c.GetPriceQuotationMetric());
    r.MaxOrderSize = t.Number(c.GetMaxOrderSize());
    r.MaxOrderValue = t.Number(c.GetMaxOrderValue());
    r.SpecialBuyMargin = t.Number(c.GetSpecialBuyMargin());
    r.SpecialSellMargin = t.Number(c.GetSpecialSellMargin());
    r.TotalMargin = t.Number(c.GetTotalMargin());
    r.PriceMultiplier = t.Number(c.GetPriceMultiplier());
    r.PriceUnit = t(c.GetPriceUnit());
    r.QtyUnit = t(c.GetQtyUnit());
    r.DeliveryUnit = t(c.GetDeliveryUnit());
    // Kept in a local because the view made from it needs an address to point at.
    const char flag = c.GetImSpreadBenefitFlag();
    // A zero flag becomes an empty text instead of a text holding one NUL character; 'Y' becomes
    // "Y".
    r.ImSpreadBenefitFlag = t(flag == '\0' ? std::string_view() : std::string_view(&flag, 1));
    r.CostPerTick = t.Number(c.GetCostPerTick());
    Publish("UIINSFOREP", &r, sizeof r);
}

// The leg's contract symbol up to its first character that is neither a letter nor a digit.
std::string LegSymbol(std::string_view symbol) {
    size_t n = 0;
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 127 can have. "ABC25 X" gives "ABC25"; a symbol that starts with a blank gives an
    // empty string.
    while (n < symbol.size() && std::isalnum(static_cast<unsigned char>(symbol[n]))) {
        ++n;
    }
    return std::string(symbol.substr(0, n));
}

// Both legs are named here, so the window receives finished contract names rather than the raw
// symbols.
void PublishSpreadContractInfo(pc::ConstBytes body) {
    pc::TSpreadContractRsp s;
    int offset = 0;
    if (s.UnpackInPlace(body, &offset) < 0) {
        LogError("SPDINFOP: the body does not read; dropped");
        return;
    }
    // One class code, taken from the reply's CIF code, serves both legs.
    const std::string cls(pc::InstrumentClassToCode(s.GetCIFCode()));
    // BuildDerivContractName takes its address for each leg; the published record does not use it.
    int32_t product = 0;
    Texts t;
    rec::SpreadContractInfoRec r{};
    r.ExchangeID = s.GetExchangeID();
    r.ReferencePrice = s.GetReferencePrice();
    r.LowRange = s.GetLowRange();
    r.HighRange = s.GetHighRange();
    // An unset status is shown as a blank. The local also gives the one-character view below
    // something to point at; the explicit length of 1 means no terminator is needed.
    const char status = s.GetStatus() == '\0' ? ' ' : s.GetStatus();
    r.Status = t(std::string_view(&status, 1));
    // The contract symbol is cut to its leading letters and digits before the name is built; the
    // display symbol is passed as it came.
    r.FirstLeg = t(pc::BuildDerivContractName(LegSymbol(s.GetContractSymbol1()),
                                              s.GetDisplaySymbo11(), cls, &product));
    r.SecondLeg = t(pc::BuildDerivContractName(LegSymbol(s.GetContractSymbol2()),
                                               s.GetDisplaySymbo12(), cls, &product));
    r.UnderLyingCode = t(s.GetUnderLyingCode());
    Publish("UIFOSPRES", &r, sizeof r);
}

// The reply callbacks' common road: the kept user id, then the body of an accepted answer.
void OnInfoReply(std::string_view topic, const void* data, intptr_t length,
                 void (*publish)(pc::ConstBytes)) {
    // Runs ahead of every check, so a refused, short or empty reply refreshes the kept id too.
    RefreshUserId();
    // Must come before SplitReply, which reads through data without testing it.
    if (data == nullptr) {
        return;
    }
    ReplyRecord reply;
    if (!SplitReply(topic, data, length, reply)) {
        return;
    }
    // A refusal is an ordinary answer, so it goes to the component's log without an ERR line, and
    // nothing is published.
    if (reply.responseCode != 0) {
        Log(std::string(topic) + ": refused with " + std::to_string(reply.responseCode));
        return;
    }
    publish(reply.body);
}

}  // namespace

int32_t OnInstrumentInfoRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    rec::InstrumentInfoRequestRec r{};
    // The order matters: ReadQuery needs non-null data, and Sendable judges the fields ReadQuery
    // has just copied. The topic gets 0 either way, so a refused query shows only in the log.
    if (data == nullptr || !ReadQuery("INSINFREQ", data, length, r) || !Sendable(r, true)) {
        return 0;
    }
    pc::TSecurityInfoRequest q;
    FillQuery(q, r);
    q.SetReportType(r.ReportType);
    // The id comes straight from the settings store, not from the kept copy, which is cut to 15
    // characters and empty before the first reply.
    SendRequest("INSINFOQ", Settings().GetUniqueUserID(), &q);
    return 0;
}

// Follows the same steps as the instrument query and goes out under the same code, "INSINFOQ", but
// with its own body type and without a check of the report type.
int32_t OnSpreadInfoRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    rec::SpreadInfoRequestRec r{};
    if (data == nullptr || !ReadQuery("INSSPINFREQ", data, length, r) || !Sendable(r, false)) {
        return 0;
    }
    pc::TSPSecurityInfoRequest q;
    FillQuery(q, r);
    // A fixed value for every spread query, set where the instrument query sets its report type.
    q.SetCIFCode(10);
    SendRequest("INSINFOQ", Settings().GetUniqueUserID(), &q);
    return 0;
}

int32_t OnInstrumentInfoReply(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // The topic is passed along only to name the reply in log lines; the function pointer chooses
    // how an accepted body is read and published.
    OnInfoReply("INSINFOP", data, length, &PublishInstrumentInfo);
    return 0;
}

int32_t OnContractInfoReply(const char16_t*, const char16_t*, void* data, intptr_t length) {
    OnInfoReply("FNOINFOP", data, length, &PublishContractInfo);
    return 0;
}

int32_t OnSpreadContractReply(const char16_t*, const char16_t*, void* data, intptr_t length) {
    OnInfoReply("SPDINFOP", data, length, &PublishSpreadContractInfo);
    return 0;
}

}  // namespace downloads
