#pragma once
// The IPO issue and fund scheme records as the master-file readers fill them, and their ordered
// lists (1-based Item). The IPO catalogue and the fund scheme catalogue build their display lists
// from the master lists; the lists hold references to the same records.

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/vb/CCollectionEx.h"

struct CIPO {
    QString IssueName;
    double IssueSize = 0;
    double FaceValve = 0;
    QString IpoType;
    double LotSize = 0;
    int32_t Ticksize = 0;
    double FloorPrice = 0;
    double CapPrice = 0;
    int32_t MinOrderQty = 0;
    QString BidStartDate;
    QString BidEndDate;
    QString BookBuildingFlag;  // "Book Building" or "Fixed Price"
    QString URL;
    double PANReqAmt = 0;
    QString CurrencyCode;
    QString ExchangeID;
    QString ExchangeSymbol;
    QString ExchangeSeries;
    double RetailInvMaxVal = 0;
    double NIInvMinVal = 0;
    int32_t MaxBids = 0;
    QString AllowRetailCutoff;
    QString AllowNIcutoff;
    bool PurFromMargin = false;
    bool PurFromBankTransfer = false;
    bool PurFromCashInstrument = false;
    QString TeskInstrNo;
    QString TeskNooftimesSubs;
    QString CutoffTime;
    bool PromFlag = false;
    QString PromText;
    QString PromLastDate;
    QString CutoffTime2;
    QString AllocationDate;
    QString ResearchLink;
    QString IpoOneLiner;
    QString EscrowBankname;
    QString EscrowBankID;
    QString EscrowBankAccNo;
    QString EscrowBranchCode;
    bool PurchaseEscrowBankTrans = false;
    QString RegistrarName;
    QString OnlineBankDetails;
    QString StDtCutoffTime;
    QString RetailDisAvil;
    QString RetailDisVal;
    QString RetailPartPayAvil;
    QString RetailPartPayVal;
    QString NIDisAvil;
    QString NIDisVal;
    QString NIPartPayAvil;
    QString NIPartPayVal;
    QString IPO_Ranking;
    QString IPO_Catagory_Return;
    QString IPO_CutOffTime;
};

struct CMF {
    int32_t UIIndex = 0;  // 1-based position among the kept schemes
    QString FundName;
    QString SchemeName;
    QString SchemeType;
    QString SchemeCategory;
    QString SchemePlan;
    QString SchemeAMFiID;
    QString SchemeIncepDate;
    QString PelkUniquesymbol;
    QString Exchange;
    QString EntryLoad;
    QString ExitLoad;
    QString OfferDocURL;
    QString CurrencyCode;
    QString FundLaunchDate;
    QString FundEndDate;
    QString PartID;
    QString PromofferText;
    QString PromOfferLastDate;
    QString EscrowBankname;
    QString EscrowBankID;
    QString EscrowBankAccNo;
    QString EscrowBranchCode;
    QString PurchasethruEscrowBank;
    QString OnlineBankDetails;
    QString RegProductCode;
    QString UinNoReqAmount;
    QString PurchasefromMargin;
    QString PurchasefromOnline;
    QString PartRecFlag;
    QString CutOffTime_II;
    QString CuttOffTime_III;
    QString PurchasefromDDChq;
    QString RegAmcCode;
    QString PromofferFlag;
    // Set and read as reals, held as whole numbers: a half goes to the even neighbour; a value
    // beyond 32 bits raises an overflow and keeps the old one.
    double MinSubscriptionAmount() const { return minSubscriptionAmount_; }
    void MinSubscriptionAmount(double value);
    double PANReqAmount() const { return panReqAmount_; }
    void PANReqAmount(double value);
    // A flag held as the text "True" or "False"; never set reads False.
    bool RegNo() const { return regNo_ == QLatin1String("True"); }
    void RegNo(bool value) { regNo_ = value ? QStringLiteral("True") : QStringLiteral("False"); }
    int32_t IncrementalAmount = 0;
    QString ProtfolioUrl;
    QString AmcName;
    QString ReserchURL;
    QString PerformanceURL;
    QString SubCatogory;
    bool TolmoRecFlag = false;
    QString DivReInvest;
    bool IsNFO = false;
    bool IsPurchaseAvailable = false;
    bool IsAddPurchaseAvailable = false;
    bool IsRedeemAvailable = false;
    bool IsSIPAvailable = false;
    bool IsSwitchAvailable = false;
    bool IsSTPAvailable = false;
    bool IsSWPAvailable = false;
    QString SIPFreq;
    QString SIPDates;
    QString SWPFreq;
    QString SWPDates;
    QString STPFreq;
    QString STPDates;
    QString SRD_Scheme_CPR_Ranking;
    QString SRD_Catagory_Return;
    QString PayoutMechanism;
    QString CutoffTime;
    double NAV = 0;
    double PurchasePrice = 0;
    double RedemtionPrice = 0;
    QString NAVDate;
    double m52WeekHigh = 0;
    double m52WeekLow = 0;
    double ChangeinNAV = 0;
    QString symbol;
    QString series;
    QString isinkey;

private:
    int32_t minSubscriptionAmount_ = 0;
    int32_t panReqAmount_ = 0;
    QString regNo_;
};

namespace refdata {

// The typed face of the program's ordered list: shared records, positions from 1.
template <typename Record>
class RecordList {
public:
    class const_iterator {
    public:
        using value_type = std::shared_ptr<const Record>;
        using difference_type = std::ptrdiff_t;
        const_iterator(const vb::CCollectionEx* list, size_t place) : list_(list), place_(place) {}
        value_type operator*() const {
            return std::static_pointer_cast<const Record>(list_->at(place_));
        }
        const_iterator& operator++() {
            ++place_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return place_ == other.place_; }
        bool operator!=(const const_iterator& other) const { return place_ != other.place_; }

    private:
        const vb::CCollectionEx* list_;
        size_t place_;
    };

    void Add(std::shared_ptr<const Record> record) { list_.Add(std::move(record)); }
    int32_t Count() const { return list_.Count(); }
    // Null outside 1..Count().
    std::shared_ptr<const Record> Item(int32_t position) const {
        return std::static_pointer_cast<const Record>(list_.Item(position));
    }
    void Remove(int32_t position) { list_.Remove(position); }
    // The scheme lists' own operations (CMF only). Positions are 16-bit: over a list of more
    // than 32,766 entries they raise an overflow, keeping what was appended until then.
    int32_t CCollectionEx_Count() const { return Count(); }
    // The last entry whose trimmed unique symbol equals the trimmed key; otherwise a new
    // record named "ABCD", in no list.
    std::shared_ptr<const Record> CCollectionEx_Item(const QString& key) const;
    // Rebuild the program's display list from the master list (recommended schemes only, or
    // all of them); the object they are called on takes no part.
    static void GetDisplayList(const QString& pCatagory, const QString& pSubCatagory,
                               const QString& pFundName, const QString& Exch);
    static void GetDisplayList_Rec(const QString& pCatagory, const QString& pSubCatagory,
                                   const QString& pFundName, const QString& Exch);
    static void GetBinSearchDisplayList(const QString& pCatagory, const QString& pSubCatagory,
                                        const QString& pFundName);
    // The IPO lists' own (CIPO only): rebuilds gIPODisplayList from gIPOMasterList with the
    // issues whose bidding ends on the session date or later. A session date that is not set or
    // an end date that is not a date raises an error; the issues taken before it stay.
    static void GetDisplayIPOList();
    void Clear() { list_.Clear(); }
    const_iterator begin() const { return {&list_, 0}; }
    const_iterator end() const { return {&list_, static_cast<size_t>(list_.Count())}; }

private:
    vb::CCollectionEx list_;
};

}  // namespace refdata

using CIPOCollection = refdata::RecordList<CIPO>;
using CMFCollection = refdata::RecordList<CMF>;

template <>
void CIPOCollection::GetDisplayIPOList();
template <>
std::shared_ptr<const CMF> CMFCollection::CCollectionEx_Item(const QString& key) const;
template <>
void CMFCollection::GetDisplayList(const QString&, const QString&, const QString&, const QString&);
template <>
void CMFCollection::GetDisplayList_Rec(const QString&, const QString&, const QString&,
                                       const QString&);
template <>
void CMFCollection::GetBinSearchDisplayList(const QString&, const QString&, const QString&);

namespace refdata {

// The fixed-width texts of the issue record: cut to the width, or padded on the right with
// blanks. An empty text stays empty (a width never written reads as empty).
QString FixedText(const QString& text, int width);
// A bid end date as the issue file writes it: yyyy-mm-dd, yyyy/mm/dd or dd/mm/yyyy (dd-mm-yyyy
// too); an invalid QDate for anything else.
QDate IssueDate(const QString& text);

// The program's lists, each created empty on first use. The IPO reader and the fund-scheme
// reader put new lists in place at each read.
std::shared_ptr<CIPOCollection>& gIPOMasterList();
std::shared_ptr<CIPOCollection>& gIPODisplayList();  // the issues open for bidding
std::shared_ptr<CMFCollection>& MFMasterList();
std::shared_ptr<CMFCollection>& MFDisplayList();
std::shared_ptr<CMFCollection>& MFSearchList();

}  // namespace refdata
