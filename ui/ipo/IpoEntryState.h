#pragma once
// What the IPO application windows share beyond their controls: the issue the entry window was
// opened for, the one program-wide IPO order record, the depository choices already offered,
// and the small text rules of the application (codes lists, application numbers, rounding up).
// GUI thread only.

#include <QString>

class QLineEdit;
class QWidget;

#include <cstdint>
#include <memory>

#include "funds/FundOrderRecord.h"
#include "pelk/platform/bstr.h"

struct CIPO;

namespace ipo {

namespace layout {
struct IssueBand;
}

struct EntryContext {
    // 1-based position in the display list of the issue of the application.
    int16_t UniqIPO = 0;
    // The issue's name, 50 characters blank-padded as the catalogue keeps it.
    QString IssueName;
    // The issue's type text, whose leading letters and ":" list the excluded tax statuses.
    QString NotAllowedCategories;
    // "CDSL" or "NSDL" was added to the depository list since the last Get Details.
    bool CdslOffered = false;
    bool NsdlOffered = false;
};
EntryContext& Entry();

// The issue of the application: the display list's entry at UniqIPO, or an empty record.
std::shared_ptr<const CIPO> CurrentIssue();

// The one IPO order record of the program (new applications, modifications, cancellations).
funds::FundOrderRecord& IpoOrder();

// Slot offsets of the IPO order record beyond the fund windows' names.
namespace slot {
constexpr int ExDestination = 0, Side = 8, BidType = 12, PaymentMode = 16, ClientAppType = 20,
              ChequeDate = 24, ApplicantDOB = 28, PinCode = 32, CashInstrType = 40,
              NoOfOrderLegs = 92;
constexpr int Series = 100, ClientID = 108, ClientName = 112, IpoMfUniqueSymbol = 120,
              AppNoPrefix = 124, AppNo = 128, Symbol = 132, IssueName = 136, IssueName2 = 140,
              OrderValue = 152, BidderType = 160, BidQtyList = 164, BidPriceList = 168,
              InvestorTaxStatus = 172, PANNumber = 176, NomineFlag = 184, Amount = 208,
              BankName = 224, BranchName = 228, ChequeorDDNo = 232, ChequeAmount = 236,
              MiddleName = 244, LastName = 248, PhoneNumber = 252, AddressHomeFlag = 256,
              EmailID = 260, AddressLine1 = 264, AddressLine2 = 268, AddressLine3 = 272,
              CityName = 276, State = 280, CountryName = 284, FatherOrHusbandsName = 288,
              Occupation = 292, DPID = 344, DPAccNo = 348, DepName = 352, PartDepName = 356,
              ApplicantName2 = 360, ApplicantPAN2 = 364, ApplicantName3 = 372, ApplicantPAN3 = 376,
              ApplicantSalutation2 = 392, ApplicantSalutation3 = 396, PartPayFlag = 496,
              PartPayAmount = 500;
}  // namespace slot

// The application a modification or cancellation from the book started from, and its issue.
struct ModifyContext {
    QString IPOClientId;
    QString IPOOrderId;
    QString IPOIssueInstrNo;
    QString IPOIssueExchangeSymbol;
    QString IPOIssueExchangeID;
    QString IPOIssueExchangeSeries;
};
ModifyContext& Modify();

// The issue band's labels from an issue; the name with each "&" doubled so that the label shows
// it.
void ShowIssueLabels(const layout::IssueBand& band, const CIPO& issue);

// The exchange code number of an issue's exchange identifier.
int32_t ExchangeCodeOf(const QString& exchangeId);

// The leading run of letters A-Z (either case) and ":" of a text.
QString LeadingCodes(const QString& text);
inline QString RemoveJunkCodes(const QString& text) {
    return LeadingCodes(text);
}
// The leading run of letters A-Z (either case) of a text.
QString RemoveJunkVal(const QString& text);
// True when the cleaned status equals one of the ":"-separated excluded codes of the issue's
// type text; the list always ends with an empty entry, so an empty status is always excluded.
bool IsExcludedStatus(const QString& issueType, const QString& status);

// An application number split as the record carries it: a prefix of one or two letters behind
// a capital first letter, then the rest.
struct AppNumber {
    QString prefix;
    QString number;
};
AppNumber SplitAppNumber(const QString& trimmed);
// The form Accept allows: letters then digits as above, or digits only but not exactly ten.
bool IsValidAppNumber(const QString& trimmed);

// Down arrow (40) takes a lot off a quantity that is 0 or more, never below "0"; up arrow (38)
// adds one. Other keys leave the box alone.
void StepByLot(QLineEdit* box, int16_t keyCode, double lot);

// A value with a fractional part becomes its whole part plus one; a whole value stays.
double RoundUp(double value);

// The tax status codes: 15 at load, 16 after Get Details.
const QStringList& LoadStatusCodes();
const QStringList& DetailStatusCodes();

// yyyymmdd of a date.
int32_t DateNumber(int year, int month, int day);
// A text for a record's string slot, owned by the caller for the length of the send.
platform::Bstr Wide(const QString& text);

// The text boxes a window empties: not the editors inside its combo boxes and date pickers,
// whose selections (the payment mode among them) must survive an emptying.
QList<QLineEdit*> TextBoxesOf(QWidget& window);

}  // namespace ipo

namespace ipo {

// The IPO windows' own key filters; a refused key is set to 0.
// Digits while the text is shorter than maxLen, backspace always.
void ValidateNumber(int16_t& key, const QString& text, int maxLen);
// Letters, backspace, space and any number of "." while the text holds at most maxLen.
void ValidateBranchName(int16_t& key, const QString& text, int maxLen);
// Digits, letters, backspace, space, "#", "," and "/" below 60 characters.
void ValidateAddress(int16_t& key, const QString& text);
// Digits, letters, backspace, "-", "@" and one "." below 20 characters.
void ValidateEmail(int16_t& key, const QString& text);

// The personal and joint-applicant slots of the order record, emptied for a new investor and
// after each send so that one applicant's details never go out with another's application.
void ResetInvestorSections(funds::FundOrderRecord& record);

}  // namespace ipo
