// The fund and IPO order requests: the shared head, the legs and the conditional records.
#include <ostream>

#include "part_io.h"
#include "pelk/funds/fund_messages.h"

namespace pelk::funds {

using namespace common;

namespace {

// The plan's payment instrument: '1' to '4'.
constexpr CharEncoder SystematicPayModeToChar{kOneToFour};
// Encoder and decoder are built on the same table, so a value written by one is understood by the
// other.
constexpr CharDecoder SystematicPayModeFromChar{kOneToFour};

// Which records a selector sends, in the carrier's order.
enum class Rec { DepInfo, DepJoint, Addition, Bank };

// Up to three records in sending order. Entries past count are zero-filled and so read as DepInfo,
// which means loops must stop at count and not run over the whole array.
struct Selection {
    Rec recs[3];
    int count = 0;
};

// The fund order's table. 'A' is packed DepInfo first by PackInPlace, DepJoint first by Pack.
Selection FundRecords(char selector, bool inPlace) {
    // The size, write and read steps take their order from this one table, so they cannot drift
    // apart as long as they pass the same inPlace value. 'D' gives DepJoint and then DepInfo, the
    // reverse of the IPO order.
    switch (selector) {
        case 'I':
            return {{Rec::DepInfo}, 1};
        case 'D':
            return {{Rec::DepJoint, Rec::DepInfo}, 2};
        case 'A':
            return inPlace ? Selection{{Rec::DepInfo, Rec::DepJoint, Rec::Addition}, 3}
                           : Selection{{Rec::DepJoint, Rec::DepInfo, Rec::Addition}, 3};
        case 'N':
            return {{Rec::DepInfo, Rec::Addition}, 2};
        case 'M':
            return {{Rec::Bank}, 1};
        case 'B':
            return {{Rec::Bank, Rec::Addition}, 2};
        case 'F':
            return {{Rec::Bank, Rec::DepJoint}, 2};
        case 'G':
            return {{Rec::Bank, Rec::DepJoint, Rec::Addition}, 3};
        default:
            // An unknown or unset selector sends no record and is not treated as an error.
            return {};
    }
}

// The IPO order's table: the same in both packers.
Selection IpoRecords(char selector) {
    // Only 'D' and 'A' differ from the fund table. The true passed on below has no effect, since
    // inPlace matters for 'A' alone and that case is handled here.
    switch (selector) {
        case 'D':
            return {{Rec::DepInfo, Rec::DepJoint}, 2};
        case 'A':
            return {{Rec::DepInfo, Rec::DepJoint, Rec::Addition}, 3};
        default:
            return FundRecords(selector, true);
    }
}

// The head up to the currency: the fund order has its delivery code after the first flag, a
// 70-character name and the nationality; the IPO order none of them and a 25-character name.
void WriteHead(PartWriter& w, const OrderHeadFields& m, bool fund) {
    // ReadHead must follow this sequence step by step, with the same value of fund, as nothing in
    // the bytes marks where a field starts. The fund head is 66 bytes longer: 1 for the delivery
    // code, 45 for the longer name and 20 for the nationality.
    w.Char(m.m_DescriptionRequiredFlag);
    if (fund) {
        w.Char(PdToChar(m.m_DeliveryMode));
    }
    w.Text(m.GetClientID(), 12);
    w.Text(m.GetClientName(), fund ? 70 : 25);
    if (fund) {
        w.Text(m.GetNationality(), 20);
    }
    w.Short(m.m_NoOfOrderLegs);
    w.Text(m.GetIpoMfUniqueSymbol(), 10);
    w.Text(m.GetSymbol(), 12);
    w.Text(m.GetSeries(), 2);
    w.Text(m.GetCIFCode(), 3);
    w.Text(FundExchangeToCode(m.m_ExDestination), 4);
    w.Char(SideToChar(m.m_Side));
    w.Text(m.GetAppNoPrefix(), 2);
    w.Int64(m.m_AppNo);
    w.Char(BidTypeToChar(m.m_BidTypeorDividentReinvestFlag));
    w.Text(m.GetCurrency(), 3);
}

void ReadHead(PartReader& r, OrderHeadFields& m, bool fund) {
    char c = 0;
    r.Char(&m.m_DescriptionRequiredFlag);
    if (fund) {
        r.Char(&c);
        m.m_DeliveryMode = PdFromChar(c);
    }
    r.Text(m.m_ClientID, 12);
    // The buffer is wide enough for the fund order's 70 characters, but an IPO order fills 25.
    // Clearing it first keeps the end of a longer, earlier name from staying behind the new one.
    std::memset(m.m_ClientName, 0, sizeof m.m_ClientName);
    r.Text(m.m_ClientName, fund ? 70 : 25);
    if (fund) {
        r.Text(m.m_Nationality, 20);
    }
    r.Short(&m.m_NoOfOrderLegs);
    r.Text(m.m_IpoMfUniqueSymbol, 10);
    r.Text(m.m_Symbol, 12);
    r.Text(m.m_Series, 2);
    r.Text(m.m_CIFCode, 3);
    m.m_ExDestination = FundExDestinationFromCode(r.Code(4));
    // The same variable takes each coded character in turn, so the decoding has to follow its read
    // at once.
    r.Char(&c);
    m.m_Side = SideFromChar(c);
    r.Text(m.m_AppNoPrefix, 2);
    r.Int64(&m.m_AppNo);
    r.Char(&c);
    m.m_BidTypeorDividentReinvestFlag = BidTypeFromChar(c);
    r.Text(m.m_Currency, 3);
}

// Units to the client application type.
void WriteMiddle(PartWriter& w, const OrderHeadFields& m) {
    // The callers write the scheme texts between the head and this block, which is why the two are
    // separate functions.
    w.Int64(m.m_Units);
    w.Int64(m.m_Amount);
    w.Text(m.GetMfAccNo(), 16);
    w.Text(m.GetBidderType(), 3);
    w.Text(m.GetInvestorTaxStatus(), 4);
    w.Text(m.GetPANNumber(), 20);
    w.Char(PaymentModeToChar(m.m_PaymentMode));
    w.Text(ClientAppTypeToCode(m.m_ClientAppType), 2);
}

void ReadMiddle(PartReader& r, OrderHeadFields& m) {
    char c = 0;
    r.Int64(&m.m_Units);
    r.Int64(&m.m_Amount);
    r.Text(m.m_MfAccNo, 16);
    r.Text(m.m_BidderType, 3);
    r.Text(m.m_InvestorTaxStatus, 4);
    r.Text(m.m_PANNumber, 20);
    r.Char(&c);
    // The payment mode has to be decoded here, before ReadOptional uses it to decide which payment
    // records follow.
    m.m_PaymentMode = PaymentModeFromChar(c);
    m.m_ClientAppType = ClientAppTypeFromCode(r.Code(2));
}

void WriteTail(PartWriter& w, const OrderHeadFields& m) {
    w.Long(m.m_TransactDate);
    w.Long(m.m_Transacttime);
    w.Text(m.GetMapInId(), 20);
    w.Text(m.GetPhoneNo(), 14);
    w.Text(m.GetMFToAccNo(), 16);
}

void ReadTail(PartReader& r, OrderHeadFields& m) {
    r.Long(&m.m_TransactDate);
    r.Long(&m.m_Transacttime);
    r.Text(m.m_MapInId, 20);
    r.Text(m.m_PhoneNo, 14);
    r.Text(m.m_MFToAccNo, 16);
}

// The legs the count asks for; false when the message holds fewer.
bool WriteLegs(PartWriter& w, const OrderHeadFields& m, const OrderLegs& legs) {
    // The count decides, not the number of legs held. With a count of 2 and three legs the first
    // two are sent; with a count of 3 and two legs the result is false after two were written, so
    // the caller must give up the message. A negative count sends none.
    for (int16_t i = 0; i < m.m_NoOfOrderLegs; ++i) {
        const TReqLegRecord* leg = legs.GetLeg(i);
        if (leg == nullptr) {
            return false;
        }
        w.Part(*leg);
    }
    return true;
}

void ReadLegs(PartReader& r, const OrderHeadFields& m, std::vector<TReqLegRecord>& legs) {
    // Stops at the first failed read, so the count in the message cannot drive the loop past the
    // data.
    for (int16_t i = 0; i < m.m_NoOfOrderLegs && r.ok(); ++i) {
        TReqLegRecord leg;
        r.Part(leg);
        // A leg whose read failed is not kept.
        if (r.ok()) {
            legs.push_back(leg);
        }
    }
}

void DumpText(std::ostream& out, std::string_view label, std::string_view value) {
    out << label << value << std::endl;
}
template <typename T>
void DumpNumber(std::ostream& out, std::string_view label, T value) {
    out << label << value << std::endl;
}
void DumpChar(std::ostream& out, std::string_view label, char c) {
    out << label;
    // A zero character would put a zero byte into the output, so just the label and the line end
    // are printed for it.
    if (c != '\0') {
        out << c;
    }
    out << std::endl;
}

// The dump lines both order messages print; the fund order adds its two flags.
void DumpOrder(std::ostream& out, const OrderHeadFields& m, bool fund, char nomineFlag) {
    // The nominee flag is a parameter because it is not among the shared head fields. It is looked
    // at only when fund is true.
    out << " Dump of OrderAddReq--> " << std::endl;
    DumpChar(out, " m_DescriptionRequiredFlag ", m.m_DescriptionRequiredFlag);
    DumpText(out, " m_ClientID-", m.GetClientID());
    DumpText(out, " m_ClientName-", m.GetClientName());
    DumpNumber(out, " m_NoOfOrderLegs ", m.m_NoOfOrderLegs);
    DumpText(out, " m_IpoMfUniqueSymbol-", m.GetIpoMfUniqueSymbol());
    DumpText(out, " m_Symbol-", m.GetSymbol());
    DumpText(out, " m_Series-", m.GetSeries());
    DumpText(out, " m_CIFCode-", m.GetCIFCode());
    DumpNumber(out, " m_ExDestination ", m.m_ExDestination);
    DumpNumber(out, " m_Side ", m.m_Side);
    DumpText(out, " m_AppNoPrefix-", m.GetAppNoPrefix());
    DumpNumber(out, " m_BidTypeorDividentReinvestFlag ", m.m_BidTypeorDividentReinvestFlag);
    DumpText(out, " m_Currency-", m.GetCurrency());
    DumpText(out, " m_MfAccNo-", m.GetMfAccNo());
    DumpText(out, " m_BidderType-", m.GetBidderType());
    DumpText(out, " m_InvestorTaxStatus-", m.GetInvestorTaxStatus());
    DumpText(out, " m_PANNumber-", m.GetPANNumber());
    DumpNumber(out, " m_PaymentMode ", m.m_PaymentMode);
    DumpNumber(out, " m_ClientAppType ", m.m_ClientAppType);
    if (fund) {
        DumpChar(out, " m_NomineFlag ", nomineFlag);
        DumpChar(out, " m_AddnlInfoAvalorMFInfoAvail ", m.m_AddnlInfoAvalorMFInfoAvail);
    }
    DumpNumber(out, " m_TransactDate ", m.m_TransactDate);
    DumpNumber(out, " m_Transacttime ", m.m_Transacttime);
    DumpText(out, " m_MapInId-", m.GetMapInId());
    DumpText(out, " m_PhoneNo-", m.GetPhoneNo());
    DumpText(out, " m_MFToAccNo-", m.GetMFToAccNo());
}

template <typename Carrier>
size_t RecordSize(const Carrier& m, Rec rec) {
    // Works for both orders because they name their record members alike. A new record type needs
    // a case here, in WriteRecord and in ReadRecord, or size and bytes would disagree.
    switch (rec) {
        case Rec::DepInfo:
            return m.m_DepInfo.PackedSize();
        case Rec::DepJoint:
            return m.m_DepJointAddInfo.PackedSize();
        case Rec::Addition:
            return m.m_AdditionInfo.PackedSize();
        case Rec::Bank:
            return m.m_MFAddInfo.PackedSize();
    }
    return 0;
}

template <typename Carrier>
void WriteRecord(PartWriter& w, const Carrier& m, Rec rec, bool inPlace) {
    switch (rec) {
        case Rec::DepInfo:
            return w.Part(m.m_DepInfo);
        case Rec::DepJoint:
            return w.Part(m.m_DepJointAddInfo);
        case Rec::Addition:
            // The addition record is the one that is itself packed differently in place; the other
            // three are written the same way in both modes.
            return inPlace ? w.PartInPlace(m.m_AdditionInfo) : w.Part(m.m_AdditionInfo);
        case Rec::Bank:
            return w.Part(m.m_MFAddInfo);
    }
}

template <typename Carrier>
void ReadRecord(PartReader& r, Carrier& m, Rec rec) {
    switch (rec) {
        case Rec::DepInfo:
            return r.Part(m.m_DepInfo);
        case Rec::DepJoint:
            return r.Part(m.m_DepJointAddInfo);
        case Rec::Addition:
            return r.Part(m.m_AdditionInfo);
        case Rec::Bank:
            return r.Part(m.m_MFAddInfo);
    }
}

// The payment records, the information records and their sizes, shared by the two orders.
template <typename Carrier>
size_t OptionalSize(const Carrier& m, const Selection& s) {
    // Makes the same tests in the same way as WriteOptional, since the writer is given this size
    // before the records are written. The two payment tests are independent of each other.
    size_t size = 0;
    if (OnlineTransferMode(m.m_PaymentMode)) {
        size += m.m_OnlineBankTransfer.PackedSize();
    }
    if (InstrumentMode(m.m_PaymentMode)) {
        size += m.m_BankInstrumentTransfer.PackedSize();
    }
    for (int i = 0; i < s.count; ++i) {
        size += RecordSize(m, s.recs[i]);
    }
    return size;
}

template <typename Carrier>
void WriteOptional(PartWriter& w, const Carrier& m, const Selection& s, bool inPlace) {
    // The online transfer, the bank instrument and then the selected records is the order
    // ReadOptional expects.
    if (OnlineTransferMode(m.m_PaymentMode)) {
        w.Part(m.m_OnlineBankTransfer);
    }
    if (InstrumentMode(m.m_PaymentMode)) {
        w.Part(m.m_BankInstrumentTransfer);
    }
    for (int i = 0; i < s.count; ++i) {
        WriteRecord(w, m, s.recs[i], inPlace);
    }
}

template <typename Carrier>
void ReadOptional(PartReader& r, Carrier& m, const Selection& s) {
    // Relies on m_PaymentMode and on the selector behind s, so both must have been read from the
    // message before this is called.
    if (OnlineTransferMode(m.m_PaymentMode)) {
        r.Part(m.m_OnlineBankTransfer);
    }
    if (InstrumentMode(m.m_PaymentMode)) {
        r.Part(m.m_BankInstrumentTransfer);
    }
    for (int i = 0; i < s.count; ++i) {
        ReadRecord(r, m, s.recs[i]);
    }
}

// With 1 byte for Char, 2 for Short, 4 for Long and 8 for Int64, the fund order's fixed fields add
// up to 286: head 152, switch symbol 10, middle 62, two flags 2, tail 58 and the last two
// characters 2. The other 6 are what TextsSize takes off again.
constexpr size_t kFundFixedBytes = 292;
// The same sum for the IPO order is 86 + 10 + 62 + 1 + 58 + 9 = 226, plus the 6 of the texts. A
// field added to a shared block changes both constants.
constexpr size_t kIpoFixedBytes = 232;

template <typename Carrier>
size_t TextsSize(const Carrier& m) {
    // The 6 is already part of the fixed sizes, so it is subtracted once here to avoid counting it
    // twice.
    return m.m_SchemeName.PackedSize() + m.m_ExtraText.PackedSize() +
           m.m_SwitchToSchemeName.PackedSize() - 6;
}

}  // namespace

// Positions start at zero, and one outside the list gives null, on which WriteLegs relies to
// notice a count that is too high. The pointer leads into the list and does not outlast a change
// to it.
const TReqLegRecord* OrderLegs::GetLeg(int16_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= legs_.size()) {
        return nullptr;
    }
    return &legs_[static_cast<size_t>(position)];
}

// ---- TOrderAddReq ----------------------------------------------------------------------------

size_t TOrderAddReq::PackedSize(bool inPlace) const {
    // Repeats the conditions of PackAs one by one; a part added there needs its size here under
    // the same condition.
    size_t size = kFundFixedBytes + TextsSize(*this);
    if (m_NomineFlag == 'Y') {
        size += m_NomineSec.PackedSize();
    }
    // A negative count adds nothing, in line with WriteLegs, which then writes no leg.
    size += static_cast<size_t>(std::max<int16_t>(m_NoOfOrderLegs, 0)) * kReqLegRecordBytes;
    size += OptionalSize(*this, FundRecords(m_AddnlInfoAvalorMFInfoAvail, inPlace));
    if (inPlace && m_DeliveryMode == 1) {
        size += m_DepInfo.PackedSize();
    }
    if (CarriesPlan(m_Side)) {
        size += m_SystmaticInfo.PackedSize();
    }
    return size;
}

int TOrderAddReq::Pack(MutableBytes out) const {
    // The two forms differ in the scratch size, in the record order for 'A', in how the addition
    // record is packed and in the extra DepInfo for delivery mode 1. No field tells the reader
    // which form was used, so Pack goes with Unpack and PackInPlace with UnpackInPlace.
    return PackAs(out, false);
}

int TOrderAddReq::PackInPlace(MutableBytes out) const {
    return PackAs(out, true);
}

int TOrderAddReq::PackAs(MutableBytes out, bool inPlace) const {
    PartWriter w(out, inPlace ? kPackInPlaceScratch : kPackScratch, PackedSize(inPlace),
                 "TOrderAddReq");
    WriteHead(w, *this, true);
    w.Part(m_SchemeName);
    w.Part(m_ExtraText);
    w.Text(GetIpoMfUniqueSymbolForSwitchTo(), 10);
    w.Part(m_SwitchToSchemeName);
    WriteMiddle(w, *this);
    w.Char(m_NomineFlag);
    if (m_NomineFlag == 'Y') {
        w.Part(m_NomineSec);
    }
    w.Char(m_AddnlInfoAvalorMFInfoAvail);
    // The order is passed twice, once as its head fields and once as its list of legs. When legs
    // are missing the method leaves before Done and returns 0.
    if (!WriteLegs(w, *this, *this)) {
        platform::LogLine(platform::LogLevel::Err,
                          "TOrderAddReq::Pack: the leg count exceeds the legs held");
        return 0;
    }
    WriteOptional(w, *this, FundRecords(m_AddnlInfoAvalorMFInfoAvail, inPlace), inPlace);
    // This DepInfo comes on top of the selected records, so selector 'I' with delivery mode 1
    // sends the record twice. PackedSize and UnpackAs count and read it twice as well.
    if (inPlace && m_DeliveryMode == 1) {
        w.Part(m_DepInfo);
    }
    WriteTail(w, *this);
    w.Char(m_AllUnitsFlag);
    // The payment mode is sent for every side, while the plan record itself follows only for those
    // CarriesPlan accepts.
    w.Char(SystematicPayModeToChar(m_SystematicPayMode));
    if (CarriesPlan(m_Side)) {
        w.Part(m_SystmaticInfo);
    }
    return w.Done();
}

int TOrderAddReq::Unpack(ConstBytes in, int* offset) {
    return UnpackAs(in, offset, false);
}

int TOrderAddReq::UnpackInPlace(ConstBytes in, int* offset) {
    return UnpackAs(in, offset, true);
}

// Reads in the exact order of PackAs. Several choices rest on earlier fields: side and delivery
// mode from the head, payment mode from the middle block and the selector read just before the
// legs.
int TOrderAddReq::UnpackAs(ConstBytes in, int* offset, bool inPlace) {
    return UnpackWhole(*this, in, offset, [&](TOrderAddReq& m, PartReader& r) {
        ReadHead(r, m, true);
        r.Part(m.m_SchemeName);
        r.Part(m.m_ExtraText);
        r.Text(m.m_IpoMfUniqueSymbolForSwitchTo, 10);
        r.Part(m.m_SwitchToSchemeName);
        ReadMiddle(r, m);
        r.Char(&m.m_NomineFlag);
        if (r.ok() && m.m_NomineFlag == 'Y') {
            r.Part(m.m_NomineSec);
        }
        r.Char(&m.m_AddnlInfoAvalorMFInfoAvail);
        ReadLegs(r, m, m.legs_);
        ReadOptional(r, m, FundRecords(m.m_AddnlInfoAvalorMFInfoAvail, inPlace));
        if (inPlace && m.m_DeliveryMode == 1) {
            r.Part(m.m_DepInfo);
        }
        ReadTail(r, m);
        char c = 0;
        r.Char(&m.m_AllUnitsFlag);
        r.Char(&c);
        m.m_SystematicPayMode = SystematicPayModeFromChar(c);
        // After a failed read the side cannot be relied on, so the reader's state is tested first.
        if (r.ok() && CarriesPlan(m.m_Side)) {
            r.Part(m.m_SystmaticInfo);
        }
    });
}

void TOrderAddReq::GetClassName(std::span<char> out) const {
    CopyClassName("TOrderAddReq", out);
}

void TOrderAddReq::Dump(std::ostream& out) const {
    DumpOrder(out, *this, true, m_NomineFlag);
}

// ---- TIPOOrderAddReq -------------------------------------------------------------------------

size_t TIPOOrderAddReq::PackedSize() const {
    // No inPlace argument is needed, because both forms of the IPO order have the same records in
    // the same order.
    size_t size = kIpoFixedBytes + TextsSize(*this);
    size += static_cast<size_t>(std::max<int16_t>(m_NoOfOrderLegs, 0)) * kReqLegRecordBytes;
    size += OptionalSize(*this, IpoRecords(m_AddnlInfoAvalorMFInfoAvail));
    if (CarriesPlan(m_Side)) {
        size += m_SystmaticInfo.PackedSize();
    }
    return size;
}

// The two packers differ in the scratch size alone, so one Unpack serves both.
int TIPOOrderAddReq::Pack(MutableBytes out) const {
    return PackAs(out, kPackScratch);
}

int TIPOOrderAddReq::PackInPlace(MutableBytes out) const {
    return PackAs(out, kPackInPlaceScratch);
}

int TIPOOrderAddReq::PackAs(MutableBytes out, size_t scratch) const {
    PartWriter w(out, scratch, PackedSize(), "TIPOOrderAddReq");
    WriteHead(w, *this, false);
    w.Part(m_SchemeName);
    w.Part(m_ExtraText);
    w.Text(GetIpoMfUniqueSymbolForSwitchTo(), 10);
    w.Part(m_SwitchToSchemeName);
    WriteMiddle(w, *this);
    w.Char(m_AddnlInfoAvalorMFInfoAvail);
    if (!WriteLegs(w, *this, *this)) {
        platform::LogLine(platform::LogLevel::Err,
                          "TIPOOrderAddReq::Pack: the leg count exceeds the legs held");
        return 0;
    }
    // The last argument is false for both packers, so the addition record takes the ordinary path
    // even from PackInPlace.
    WriteOptional(w, *this, IpoRecords(m_AddnlInfoAvalorMFInfoAvail), false);
    WriteTail(w, *this);
    // These two fields stand where the fund order has its all-units flag and plan payment mode.
    // The amount is sent whatever the flag says, which keeps the fixed size constant.
    w.Char(m_PartPaymentFlag);
    w.Int64(m_PartPaymentAmount);
    if (CarriesPlan(m_Side)) {
        w.Part(m_SystmaticInfo);
    }
    return w.Done();
}

int TIPOOrderAddReq::Unpack(ConstBytes in, int* offset) {
    return UnpackWhole(*this, in, offset, [&](TIPOOrderAddReq& m, PartReader& r) {
        ReadHead(r, m, false);
        r.Part(m.m_SchemeName);
        r.Part(m.m_ExtraText);
        r.Text(m.m_IpoMfUniqueSymbolForSwitchTo, 10);
        r.Part(m.m_SwitchToSchemeName);
        ReadMiddle(r, m);
        r.Char(&m.m_AddnlInfoAvalorMFInfoAvail);
        ReadLegs(r, m, m.legs_);
        // Uses the IPO table, as PackAs does. With the fund table, selector 'D' would read
        // DepJoint where DepInfo was written.
        ReadOptional(r, m, IpoRecords(m.m_AddnlInfoAvalorMFInfoAvail));
        ReadTail(r, m);
        r.Char(&m.m_PartPaymentFlag);
        r.Int64(&m.m_PartPaymentAmount);
        if (r.ok() && CarriesPlan(m.m_Side)) {
            r.Part(m.m_SystmaticInfo);
        }
    });
}

void TIPOOrderAddReq::GetClassName(std::span<char> out) const {
    CopyClassName("TOrderAddReq", out);
}

void TIPOOrderAddReq::Dump(std::ostream& out) const {
    // The zero is never printed, since DumpOrder skips the nominee flag when fund is false.
    DumpOrder(out, *this, false, 0);
}

}  // namespace pelk::funds
