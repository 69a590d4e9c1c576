// The IPO road: one application, modification, cancellation or details query from the IPO
// windows' record, sent as "IPOORDQ".
#include <vector>

#include "fund_orders.h"
#include "pelk/common/strings.h"
#include "pelk/funds/fund_messages.h"

namespace fundorders {
namespace {

namespace rec = pelk::records;
namespace pf = pelk::funds;
using pelk::common::WideToChar;
using R = rec::FundOrderEntryRec;

// Maps an empty text to the zero character, so an unset one-character field never reads the front
// of an empty string.
char First(const std::string& text) {
    return text.empty() ? '\0' : text.front();
}

// Decides whether SendIPOOrder reads the bid lists at all; for a transaction type outside 0, 4 and
// 16 the message keeps a leg count of 0 whatever the window holds.
bool CarriesBids(int32_t side) {
    return side == 0 || side == 4 || side == 16;
}

}  // namespace

// Checks the client id and the amounts first, then fills the message, its legs, the payment and
// the parts the category asks for, and packs it last. Each failed check logs its reason and
// returns before SendRequest, so an order goes out whole or not at all.
void SendIPOOrder(const R& r) {
    // Takes a pointer to one of the record's wide text members and returns it as an owned narrow
    // string, so the results don't depend on the record's buffers.
    const auto t = [&r](char16_t* R::*field) { return WideToChar(r.*field); };
    // Trimmed before the width check, so padding blanks don't count towards the length.
    const std::string clientId(pelk::common::TrimPad(t(&R::ClientId), ' '));
    if (clientId.size() > kClientIdWidth) {
        LogError("IPOORDQ: client id longer than 12 characters; not sent");
        return;
    }
    int64_t amount = 0;
    int64_t paid = 0;
    int64_t chequeAmount = 0;
    int64_t partAmount = 0;
    // All four texts are converted before the message exists; the first one that fails ends the
    // order.
    if (!NumberTimes10000(t(&R::Amount), &amount) ||
        !NumberTimes10000(t(&R::PaymentAmount), &paid) ||
        !NumberTimes10000(t(&R::ChequeAmount), &chequeAmount) ||
        !NumberTimes10000(t(&R::PartPaymentAmount), &partAmount)) {
        LogError("IPOORDQ: amount out of range; not sent");
        return;
    }
    pf::TIPOOrderAddReq m;
    m.SetClientID(clientId);
    m.SetClientName(t(&R::ClientName));
    m.SetDescriptionRequiredFlag(First(t(&R::DescriptionFlag)));
    m.SetExDestination(r.Exchange);
    m.SetSeries(t(&R::Series));
    m.SetSymbol(t(&R::SwitchToSymbol));
    m.SetSide(r.TxnType);
    m.SetCIFCode("IPO");
    m.SetUnits(Number(t(&R::Units)));
    m.SetBidTypeorDividentReinvestFlag(r.DividendOrBidType);
    m.SetIpoMfUniqueSymbol(t(&R::UniqueSymbol));
    m.SetAppNoPrefix(t(&R::AppNoPrefix));
    m.SetAppNo(Number(t(&R::AppNo)));
    m.SetIpoMfUniqueSymbolForSwitchTo("");
    // Provisional: the payment step further down replaces it with PaymentAmount in one case.
    m.SetAmount(amount);
    m.SetMfAccNo(t(&R::Folio));
    m.SetCurrency("INR");
    m.SetBidderType(t(&R::BidderType));
    m.SetInvestorTaxStatus(t(&R::TaxStatus));
    m.SetPANNumber(t(&R::Pan));
    m.SetPaymentMode(r.PaymentMode);
    m.m_SchemeName.Assign(t(&R::SchemeName));
    m.m_SwitchToSchemeName.Assign(t(&R::SwitchToSchemeName));
    m.m_ExtraText.Assign(t(&R::ExtraText));
    // Kept as the full text because the part tests near the end compare whole strings, while the
    // message takes the first character alone.
    const std::string selector = t(&R::Category);
    m.SetAddnlInfoAvalorMFInfoAvail(First(selector));
    m.SetPartPaymentFlag(First(t(&R::PartPaymentFlag)));
    m.SetPartPaymentAmount(partAmount);
    // Stands for types without bids; the bid branch overwrites it once the legs are in.
    m.SetNoOfOrderLegs(0);

    if (CarriesBids(r.TxnType)) {
        // As many bids as both lists hold, at most the count the window gives.
        const std::vector<std::string> prices = pelk::common::SplitPipeList(t(&R::BidPrices));
        const std::vector<std::string> quantities =
            pelk::common::SplitPipeList(t(&R::BidQuantities));
        // Keeps the low 16 bits of the window's count, reads them as signed and lifts negatives to
        // 0. A BidCount of 65539 gives 3, and 65535 becomes -1 and so 0.
        const auto count =
            static_cast<size_t>(std::max<int16_t>(static_cast<int16_t>(r.BidCount & 0xFFFF), 0));
        // With a count of 3, two prices and three quantities this gives 2, so neither list is
        // indexed past its end.
        const size_t legs = std::min({count, prices.size(), quantities.size()});
        for (size_t i = 0; i < legs; ++i) {
            // Scaled in 64 bits before the range test, since the leg stores the price in 32. A
            // price of 214748 becomes 2147480000 and fits; 214749 becomes 2147490000, above
            // 2147483647, and drops the whole order, legs already added included.
            const int64_t price = Number(prices[i]) * 10000;
            if (price > INT32_MAX || price < INT32_MIN) {
                LogError("IPOORDQ: bid price out of range; not sent");
                return;
            }
            pelk::common::TReqLegRecord leg;
            leg.SetBidQuantity(Number(quantities[i]));
            leg.SetBidPrice(static_cast<int32_t>(price));
            m.AddLeg(leg);
        }
        // Set from the legs really added: a message whose count exceeds the legs it holds does not
        // pack. The cast loses nothing, because count is at most 32767.
        m.SetNoOfOrderLegs(static_cast<int16_t>(legs));
    }

    // PutPayment stands first in the condition so that it runs for every payment mode and can fill
    // the transfer records; the mode is looked at only when it returns false.
    if (!PutPayment(r, chequeAmount, m.m_OnlineBankTransfer, m.m_BankInstrumentTransfer) &&
        r.PaymentMode == 1) {
        // Paid from the investment account.
        m.SetAmount(paid);
    }
    m.SetClientAppType(r.ClientAppType);

    const bool dep = selector == "I" || selector == "D" || selector == "A" || selector == "N";
    const bool joint = selector == "D" || selector == "A" || selector == "F" || selector == "G";
    const bool info = selector == "A" || selector == "N" || selector == "B" || selector == "G";
    const bool bank = selector == "M" || selector == "B" || selector == "F" || selector == "G";
    if (dep) {
        m.m_DepInfo.SetDPID(t(&R::DpId));
        m.m_DepInfo.SetDPAccNo(t(&R::DpAccountNo));
        m.m_DepInfo.SetDepName(t(&R::DpName));
        m.m_DepInfo.SetPartDepName(t(&R::Depository));
    }
    if (joint) {
        auto& j = m.m_DepJointAddInfo;
        j.SetApplicantName2(t(&R::Applicant2Name));
        j.SetApplicantPAN2(t(&R::Applicant2Pan));
        j.SetApplicantCircle2(t(&R::Applicant2Circle));
        j.SetApplicantName3(t(&R::Applicant3Name));
        j.SetApplicantPAN3(t(&R::Applicant3Pan));
        j.SetApplicantCircle3(t(&R::Applicant3Circle));
        j.SetApplicantCircle1(t(&R::Applicant1Circle));
        j.SetApplicantSalutation1(t(&R::Salutation1));
        j.SetApplicantSalutation2(t(&R::Salutation2));
        j.SetApplicantSalutation3(t(&R::Salutation3));
    }
    if (info) {
        auto& a = m.m_AdditionInfo;
        a.SetApplicantDOB(r.ApplicantDOB);
        a.SetPinCode(r.ApplicantPin);
        a.SetAddInfoName(t(&R::FirstName));
        a.SetMiddleName(t(&R::MiddleName));
        a.SetLastName(t(&R::LastName));
        a.SetPhoneNumber(t(&R::ContactNo));
        a.SetAddressHomeFlag(First(t(&R::AddressHomeFlag)));
        a.SetEmailID(t(&R::Email));
        a.SetAddressLine1(t(&R::Address1));
        a.SetAddressLine2(t(&R::Address2));
        a.SetAddressLine3(t(&R::Address3));
        a.SetCityName(t(&R::City));
        a.SetState(t(&R::State));
        a.SetCountryName(t(&R::Country));
        a.SetFatherOrHusbandsName(t(&R::FatherName));
        a.SetOccupantion(First(t(&R::Occupation)));
    }
    if (bank) {
        auto& b = m.m_MFAddInfo;
        b.SetAccountHoldingType(r.HoldingType);
        b.SetMFBankName(t(&R::FundBankName));
        b.SetMFBranchName(t(&R::FundBankBranch));
        b.SetClientBankID(t(&R::FundBankId));
        b.SetBankCity(t(&R::FundBankCity));
        b.SetAddressLine2(t(&R::FundBankAddress));
        b.SetMFBankAccountType(t(&R::FundAccountType));
        b.SetBankAccountNo(t(&R::FundAccountNo));
    }
    // Depends on the transaction type alone, so a plan can accompany any category.
    if (pf::CarriesPlan(r.TxnType)) {
        auto& p = m.m_SystmaticInfo;
        p.SetPaymentFrequency(r.PlanFrequency);
        p.SetInvestmentDate(static_cast<int16_t>(r.PlanInvestmentDate));
        p.SetEnrolStartDate(r.PlanStartDate);
        p.SetEnrolEndDate(r.PlanEndDate);
        p.SetNoOfCheques(static_cast<int16_t>(r.PlanCheques));
        p.SetStartChequeNo(t(&R::FirstChequeNo));
        p.SetEndChequeNo(t(&R::LastChequeNo));
        p.SetToMfAccNo(t(&R::SwitchToFolio));
        // The plan record has its own transaction code on the wire, apart from the message's side,
        // so the type is set in both places.
        p.SetTxnType(r.TxnType);
    }
    m.SetMapInId(t(&R::MapInId));
    m.SetPhoneNo(t(&R::Phone));
    m.SetTransactDate(r.TransactDate);
    m.SetTransacttime(r.TransactTime);

    // PackInPlace is used because Pack stops at 1024 bytes, which an application with several
    // parts and many legs exceeds.
    std::vector<uint8_t> body(pf::kPackInPlaceScratch, 0);
    const int n = m.PackInPlace(body);
    if (n <= 0) {
        LogError("IPOORDQ: the application does not pack; not sent");
        return;
    }
    // Cuts the scratch buffer to the packed length; otherwise its unused zeros would be sent as
    // part of the body.
    body.resize(static_cast<size_t>(n));
    SendRequest("IPOORDQ", clientId, body);
    Log("-----------------FundOrdersRequest   ----------   ");
}

}  // namespace fundorders
