#pragma once
// The room of every text a request record carries into a fixed-width field of its server
// request. The order components copy a text into its field cut to the field's width, so a longer
// value would go out as another one (an investor id of 20 characters booked for the first 12).
// Whoever fills a record checks it here and refuses it with the field named. Header-only, no Qt.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "pelk/records/funds.h"
#include "pelk/records/orders.h"

namespace pelk::records {

template <typename Rec>
struct TextRoom {
    char16_t* Rec::*field;
    std::string_view name;  // as the dealer knows the field
    // Characters the server field holds; 0 for a text that is looked up, read as a number or
    // not sent, which has no width of its own.
    size_t room;
};

struct TextTooLong {
    std::string_view name;
    size_t room = 0;
    size_t length = 0;
    const char16_t* text = nullptr;  // the sender's, valid while its record is
};

// The components send the low byte of each unit, so a unit is a character on the wire.
inline size_t TextUnits(const char16_t* text) {
    size_t n = 0;
    for (; text != nullptr && text[n] != 0; ++n) {
    }
    return n;
}

// The first text longer than its room; nothing when every text fits.
template <typename Rec, size_t N>
std::optional<TextTooLong> FirstTooLong(const Rec& r, const std::array<TextRoom<Rec>, N>& rooms) {
    for (const TextRoom<Rec>& t : rooms) {
        const size_t length = TextUnits(r.*(t.field));
        if (t.room != 0 && length > t.room) {
            return TextTooLong{t.name, t.room, length, r.*(t.field)};
        }
    }
    return std::nullopt;
}

// The widths are those of the request fields the components fill: the client id and the
// request header's client 12, the settlor 12, the reference id 20, the order reference 18.
inline constexpr std::array<TextRoom<OrderAddRec>, 4> kOrderAddRoom{{
    {&OrderAddRec::InvestorId, "Investor ID", 12},
    {&OrderAddRec::Symbol, "Symbol", 0},  // looked up in the instrument master
    {&OrderAddRec::SettlorOrClass, "Settlor", 12},
    {&OrderAddRec::ShortSellRef, "Reference ID", 20},
}};

inline constexpr std::array<TextRoom<OrderModifyRec>, 5> kOrderModifyRoom{{
    {&OrderModifyRec::OrderTimestamp, "Order Time", 0},  // read as a number
    {&OrderModifyRec::ReferenceId, "Reference ID", 20},
    {&OrderModifyRec::OrderRef, "Order Reference", 18},
    {&OrderModifyRec::InvestorId, "Investor ID", 12},
    {&OrderModifyRec::Symbol, "Symbol", 0},
}};

inline constexpr std::array<TextRoom<OrderCancelRec>, 3> kOrderCancelRoom{{
    {&OrderCancelRec::InvestorID, "Investor ID", 12},
    {&OrderCancelRec::OrderRefNo, "Order Reference", 18},
    {&OrderCancelRec::LastModTime, "Last Modified Time", 0},
}};

inline constexpr std::array<TextRoom<InvestorOrderRec>, 8> kInvestorOrderRoom{{
    {&InvestorOrderRec::rec_OrderTime, "Order Time", 0},
    {&InvestorOrderRec::rec_OrderRefNo, "Order Reference", 18},
    {&InvestorOrderRec::rec_ExchRefNo, "Exchange Order Number", 12},
    {&InvestorOrderRec::rec_Text112, "Client Order Reference", 20},
    {&InvestorOrderRec::rec_ReferenceId, "Reference ID", 20},
    {&InvestorOrderRec::rec_InvestorId, "Investor ID", 12},
    {&InvestorOrderRec::rec_Symbol, "Symbol", 0},
    {&InvestorOrderRec::rec_Settlor, "Settlor", 12},
}};

inline constexpr std::array<TextRoom<ConvertDeliveryRec>, 3> kConvertDeliveryRoom{{
    {&ConvertDeliveryRec::SymbolText, "Symbol", 0},
    {&ConvertDeliveryRec::ClientCode, "Investor ID", 12},
    {&ConvertDeliveryRec::SpareText, "Spare", 0},
}};

inline constexpr std::array<TextRoom<BulkDeleteRec>, 2> kBulkDeleteRoom{{
    {&BulkDeleteRec::InvestorID, "Investor ID", 12},
    {&BulkDeleteRec::SymbolKey, "Symbol", 0},
}};

inline constexpr std::array<TextRoom<DerivBulkDeleteRec>, 4> kDerivBulkDeleteRoom{{
    {&DerivBulkDeleteRec::InvestorID, "Investor ID", 12},
    {&DerivBulkDeleteRec::DealerID, "Dealer ID", 12},
    {&DerivBulkDeleteRec::Reserved36, "Reserved", 0},
    {&DerivBulkDeleteRec::SymbolText, "Symbol", 12},  // sent as given
}};

inline constexpr std::array<TextRoom<ExerciseRequestRec>, 4> kExerciseRoom{{
    {&ExerciseRequestRec::ClientOrderRef, "Client Order Reference", 20},
    {&ExerciseRequestRec::OrderId, "Order Reference", 18},
    {&ExerciseRequestRec::ClientId, "Investor ID", 12},
    {&ExerciseRequestRec::ContractCode, "Contract", 0},
}};

// The fund order's widths. The investor's name is the server's own and the IPO road shortens
// it to its 25 characters on purpose; amounts, units and the application number are numbers;
// the scheme names and the free text have a length of their own.
#define PELK_FUND_ROOM(field, name, room) \
    { &FundOrderEntryRec::field, name, room }
inline constexpr std::array<TextRoom<FundOrderEntryRec>, 73> kFundOrderRoom{{
    PELK_FUND_ROOM(ClientId, "Investor ID", 12),
    PELK_FUND_ROOM(ClientName, "Investor Name", 0),
    PELK_FUND_ROOM(Series, "Series", 2),
    PELK_FUND_ROOM(Nationality, "Nationality", 20),
    PELK_FUND_ROOM(UniqueSymbol, "Scheme Code", 10),
    PELK_FUND_ROOM(AppNoPrefix, "Application Number Prefix", 2),
    PELK_FUND_ROOM(SwitchToSymbol, "Switch To Scheme Code", 10),
    PELK_FUND_ROOM(Folio, "Folio Number", 16),
    PELK_FUND_ROOM(SwitchToFolio, "Switch To Folio Number", 16),
    PELK_FUND_ROOM(BidderType, "Bidder Type", 3),
    PELK_FUND_ROOM(TaxStatus, "Tax Status", 4),
    PELK_FUND_ROOM(Pan, "PAN", 20),
    PELK_FUND_ROOM(MapInId, "MapIn ID", 20),
    PELK_FUND_ROOM(Phone, "Phone", 14),
    PELK_FUND_ROOM(TransferBankId, "Bank ID", 30),
    PELK_FUND_ROOM(TransferBankAccount, "Bank Account Number", 20),
    PELK_FUND_ROOM(InvestorBankAccount, "Investor Bank Account", 20),
    PELK_FUND_ROOM(BankTransactionId, "Bank Transaction ID", 20),
    PELK_FUND_ROOM(BankUniqueTxnNo, "Bank Transaction Number", 30),
    PELK_FUND_ROOM(PayeeId, "Payee ID", 12),
    PELK_FUND_ROOM(DraweeBank, "Drawee Bank", 60),
    PELK_FUND_ROOM(DraweeBranch, "Drawee Branch", 60),
    PELK_FUND_ROOM(ChequeNo, "Cheque Number", 20),
    PELK_FUND_ROOM(FirstName, "First Name", 70),
    PELK_FUND_ROOM(MiddleName, "Middle Name", 20),
    PELK_FUND_ROOM(LastName, "Last Name", 20),
    PELK_FUND_ROOM(ContactNo, "Contact Number", 14),
    PELK_FUND_ROOM(Email, "Email", 30),
    PELK_FUND_ROOM(Address1, "Address 1", 100),
    PELK_FUND_ROOM(Address2, "Address 2", 100),
    PELK_FUND_ROOM(Address3, "Address 3", 100),
    PELK_FUND_ROOM(City, "City", 16),
    PELK_FUND_ROOM(State, "State", 20),
    PELK_FUND_ROOM(Country, "Country", 16),
    PELK_FUND_ROOM(FatherName, "Father's Name", 60),
    PELK_FUND_ROOM(OfficePhone, "Office Phone", 14),
    PELK_FUND_ROOM(ResidencePhone, "Residence Phone", 14),
    PELK_FUND_ROOM(FundBankName, "Bank Name", 60),
    PELK_FUND_ROOM(FundBankBranch, "Bank Branch", 60),
    PELK_FUND_ROOM(FundBankId, "Client Bank ID", 30),
    PELK_FUND_ROOM(FundBankCity, "Bank City", 60),
    PELK_FUND_ROOM(FundBankAddress, "Bank Address", 60),
    PELK_FUND_ROOM(FundAccountType, "Bank Account Type", 2),
    PELK_FUND_ROOM(FundAccountNo, "Bank Account Number", 20),
    PELK_FUND_ROOM(BankCodeType, "Bank Code Type", 25),
    PELK_FUND_ROOM(DpId, "DP ID", 8),
    PELK_FUND_ROOM(DpAccountNo, "DP Account Number", 16),
    PELK_FUND_ROOM(DpName, "Depository Name", 60),
    PELK_FUND_ROOM(Depository, "Participant Name", 60),
    PELK_FUND_ROOM(Applicant2Name, "Second Applicant", 70),
    PELK_FUND_ROOM(Applicant2Pan, "Second Applicant PAN", 20),
    PELK_FUND_ROOM(Applicant2Circle, "Second Applicant Circle", 20),
    PELK_FUND_ROOM(Applicant3Name, "Third Applicant", 70),
    PELK_FUND_ROOM(Applicant3Pan, "Third Applicant PAN", 20),
    PELK_FUND_ROOM(Applicant3Circle, "Third Applicant Circle", 20),
    PELK_FUND_ROOM(Applicant1Circle, "First Applicant Circle", 20),
    PELK_FUND_ROOM(Salutation1, "First Applicant Salutation", 4),
    PELK_FUND_ROOM(Salutation2, "Second Applicant Salutation", 4),
    PELK_FUND_ROOM(Salutation3, "Third Applicant Salutation", 4),
    PELK_FUND_ROOM(NomineeName, "Nominee Name", 70),
    PELK_FUND_ROOM(NomineeAddress1, "Nominee Address 1", 100),
    PELK_FUND_ROOM(NomineeAddress2, "Nominee Address 2", 100),
    PELK_FUND_ROOM(NomineeAddress3, "Nominee Address 3", 100),
    PELK_FUND_ROOM(NomineeCity, "Nominee City", 16),
    PELK_FUND_ROOM(NomineePan, "Nominee PAN", 20),
    PELK_FUND_ROOM(NomineeSalutation, "Nominee Salutation", 4),
    PELK_FUND_ROOM(GuardianName, "Guardian Name", 70),
    PELK_FUND_ROOM(GuardianAddress1, "Guardian Address 1", 100),
    PELK_FUND_ROOM(GuardianAddress2, "Guardian Address 2", 100),
    PELK_FUND_ROOM(GuardianAddress3, "Guardian Address 3", 100),
    PELK_FUND_ROOM(GuardianCity, "Guardian City", 16),
    PELK_FUND_ROOM(GuardianPan, "Guardian PAN", 20),
    PELK_FUND_ROOM(GuardianSalutation, "Guardian Salutation", 4),
}};
#undef PELK_FUND_ROOM

// The IPO application carries the same record into narrower fields: the address lines hold
// 20 and the switch-to code goes into the 12 of the symbol.
inline std::optional<TextTooLong> IpoOrderTooLong(const FundOrderEntryRec& r) {
    static constexpr std::array<TextRoom<FundOrderEntryRec>, 4> kIpoNarrower{{
        {&FundOrderEntryRec::Address1, "Address 1", 20},
        {&FundOrderEntryRec::Address2, "Address 2", 20},
        {&FundOrderEntryRec::Address3, "Address 3", 20},
        {&FundOrderEntryRec::SwitchToSymbol, "Switch To Scheme Code", 12},
    }};
    if (auto t = FirstTooLong(r, kIpoNarrower)) {
        return t;
    }
    FundOrderEntryRec rest = r;
    rest.SwitchToSymbol = nullptr;
    return FirstTooLong(rest, kFundOrderRoom);
}

namespace detail {
template <typename Rec, size_t N>
std::optional<TextTooLong> Check(const void* data, size_t length,
                                 const std::array<TextRoom<Rec>, N>& rooms) {
    if (data == nullptr || length < sizeof(Rec)) {
        return std::nullopt;  // the receiver drops a short record itself
    }
    return FirstTooLong(*static_cast<const Rec*>(data), rooms);
}
}  // namespace detail

// The check of a request record by the topic it is published on; nothing for a topic that
// carries no such record or a record whose texts all fit.
inline std::optional<TextTooLong> RequestTooLong(std::string_view topic, const void* data,
                                                 size_t length) {
    const auto is = [&](std::initializer_list<std::string_view> codes) {
        for (const std::string_view c : codes) {
            if (topic == c) {
                return true;
            }
        }
        return false;
    };
    if (is({"EQORADRQ", "DRORADRQ", "PMORADRQ"})) {
        return detail::Check(data, length, kOrderAddRoom);
    }
    if (is({"EQORMORQ", "DRORMORQ", "PMORMORQ"})) {
        return detail::Check(data, length, kOrderModifyRoom);
    }
    if (is({"EQORCARQ", "DRORCARQ", "PMORCARQ"})) {
        return detail::Check(data, length, kOrderCancelRoom);
    }
    if (is({"EQORMOINVRQ", "DRINVORMORQ", "DRSPINVORMORQ"})) {
        return detail::Check(data, length, kInvestorOrderRoom);
    }
    if (topic == "CONVDELV") {
        return detail::Check(data, length, kConvertDeliveryRoom);
    }
    if (topic == "BULKDLRQ") {
        return detail::Check(data, length, kBulkDeleteRoom);
    }
    if (topic == "DRBULKDLRQ") {
        return detail::Check(data, length, kDerivBulkDeleteRoom);
    }
    if (topic == "EXORDERRQ") {
        return detail::Check(data, length, kExerciseRoom);
    }
    if (is({"MFCKREQ", "IPMFORMQ"})) {
        return detail::Check(data, length, kFundOrderRoom);
    }
    if (topic == "IPOORDENQ" && data != nullptr && length >= sizeof(FundOrderEntryRec)) {
        return IpoOrderTooLong(*static_cast<const FundOrderEntryRec*>(data));
    }
    return std::nullopt;
}

// "Investor ID holds 12 characters; INV0004ABCDEFGHIJKLM has 20."
inline std::string TooLongText(const TextTooLong& t) {
    std::string text(t.name);
    text += " holds " + std::to_string(t.room) + " characters; ";
    for (const char16_t* c = t.text; c != nullptr && *c != 0; ++c) {
        text.push_back(static_cast<char>(*c & 0xFF));
    }
    text += " has " + std::to_string(t.length) + ".";
    return text;
}

}  // namespace pelk::records
