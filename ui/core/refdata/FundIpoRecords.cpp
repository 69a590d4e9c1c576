/*
 * Filters the master lists of IPO issues and fund schemes into the display and search lists the
 * program shares. Each list sits behind an accessor that returns a reference to one static
 * pointer, so a reader can put a whole new list in place and later calls see it. A rebuild clears
 * its target first and then appends the master's own shared records, so an error on the way leaves
 * a short or empty list, not the former one.
 */
#include "core/refdata/FundIpoRecords.h"

#include <cmath>
#include <limits>

#include "core/refdata/SettingSource.h"
#include "core/vb/VbError.h"

namespace refdata {
namespace {

// Makes a list again whenever the pointer is null, so a caller that resets it gets an empty list
// at the next access.
template <typename List>
std::shared_ptr<List>& Created(std::shared_ptr<List>& list) {
    if (!list) {
        list = std::make_shared<List>();
    }
    return list;
}

}  // namespace

QString FixedText(const QString& text, int width) {
    if (text.isEmpty()) {
        return {};
    }
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QDate IssueDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format :
         {"yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy", "dd-MM-yyyy", "d/M/yyyy"}) {
        // Tried in order; the last form admits single digits, day first, so 5/4 of a year is the
        // fifth of April.
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid()) {
            return date;
        }
    }
    return {};
}

std::shared_ptr<CIPOCollection>& gIPOMasterList() {
    static std::shared_ptr<CIPOCollection> list;
    return Created(list);
}
std::shared_ptr<CIPOCollection>& gIPODisplayList() {
    static std::shared_ptr<CIPOCollection> list;
    return Created(list);
}
std::shared_ptr<CMFCollection>& MFMasterList() {
    static std::shared_ptr<CMFCollection> list;
    return Created(list);
}
std::shared_ptr<CMFCollection>& MFDisplayList() {
    static std::shared_ptr<CMFCollection> list;
    return Created(list);
}
std::shared_ptr<CMFCollection>& MFSearchList() {
    static std::shared_ptr<CMFCollection> list;
    return Created(list);
}

}  // namespace refdata

namespace {

int32_t HeldWhole(double value) {
    // Half to even, as the amounts of the scheme file are kept.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails both comparisons, raises the
    // overflow too.
    if (!(rounded >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        err::Raise(err::kOverflow);
    }
    return static_cast<int32_t>(rounded);
}

// One below the 16-bit maximum, so a counter stepping past the last position reaches 32767 and
// still fits.
constexpr int32_t kLargestPosition = 32766;

// The count of a list walked with 16-bit positions.
int32_t Positions(const CMFCollection& list) {
    if (list.Count() > kLargestPosition) {
        err::Raise(err::kOverflow);
    }
    return list.Count();
}

// Case counts, and an empty filter matches just the blank fields; the wildcard is the word All.
bool FilterPasses(const QString& filter, const QString& field) {
    const QString wanted = filter.trimmed();
    return wanted == QLatin1String("All") || field.trimmed() == wanted;
}

void Rebuild(bool recommendedOnly, const QString& category, const QString& subCategory,
             const QString& fundHouse, const QString& exchange) {
    CMFCollection* display = refdata::MFDisplayList().get();
    display->Clear();
    const CMFCollection& master = *refdata::MFMasterList();
    const int32_t count = Positions(master);
    for (int32_t i = 1; i <= count; ++i) {
        std::shared_ptr<const CMF> r = master.Item(i);
        if (recommendedOnly && !r->TolmoRecFlag) {
            continue;
        }
        // A scheme marked All passes for whatever exchange is asked; both sides are compared
        // untrimmed, unlike the other filters.
        if (r->Exchange != exchange && r->Exchange != QLatin1String("All")) {
            continue;
        }
        if (FilterPasses(category, r->SchemeCategory) &&
            FilterPasses(subCategory, r->SubCatogory) && FilterPasses(fundHouse, r->AmcName)) {
            display->Add(std::move(r));
        }
    }
}

}  // namespace

void CMF::MinSubscriptionAmount(double value) {
    minSubscriptionAmount_ = HeldWhole(value);
}

void CMF::PANReqAmount(double value) {
    panReqAmount_ = HeldWhole(value);
}

template <>
std::shared_ptr<const CMF> CMFCollection::CCollectionEx_Item(const QString& key) const {
    const QString wanted = key.trimmed();
    const int32_t count = Positions(*this);
    int32_t found = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (Item(i)->PelkUniquesymbol.trimmed() == wanted) {
            // No break here: a later duplicate must replace an earlier one.
            found = i;
        }
    }
    if (found != 0) {
        return Item(found);
    }
    // A miss is never null, so callers can read its fields at once and tell it by the name.
    auto none = std::make_shared<CMF>();
    none->SchemeName = QStringLiteral("ABCD");
    return none;
}

template <>
void CMFCollection::GetDisplayList(const QString& pCatagory, const QString& pSubCatagory,
                                   const QString& pFundName, const QString& Exch) {
    // Keeps the schemes with TolmoRecFlag set; the _Rec variant below passes false and drops that
    // condition.
    Rebuild(true, pCatagory, pSubCatagory, pFundName, Exch);
}

template <>
void CMFCollection::GetDisplayList_Rec(const QString& pCatagory, const QString& pSubCatagory,
                                       const QString& pFundName, const QString& Exch) {
    Rebuild(false, pCatagory, pSubCatagory, pFundName, Exch);
}

template <>
void CMFCollection::GetBinSearchDisplayList(const QString& pCatagory, const QString& pSubCatagory,
                                            const QString& pFundName) {
    CMFCollection* search = refdata::MFSearchList().get();
    search->Clear();
    // Copies the master whole when the three filters all read All; otherwise the loop never starts
    // and the search list stays empty.
    const bool all = pCatagory.trimmed() == QLatin1String("All") &&
                     pSubCatagory.trimmed() == QLatin1String("All") &&
                     pFundName.trimmed() == QLatin1String("All");
    const CMFCollection& master = *refdata::MFMasterList();
    const int32_t count = Positions(master);
    for (int32_t i = 1; all && i <= count; ++i) {
        search->Add(master.Item(i));
    }
}

template <>
void CIPOCollection::GetDisplayIPOList() {
    using namespace refdata;
    const int32_t session = Settings().SessionDate();
    // Splits a yyyymmdd number: 20250409 gives 2025, 4 and 9. A value of fewer than eight digits
    // counts as not set.
    const QDate today =
        session >= 10000000 ? QDate(session / 10000, session / 100 % 100, session % 100) : QDate();
    CIPOCollection& shown = *gIPODisplayList();
    shown.Clear();
    if (!today.isValid()) {
        err::Raise(err::kTypeMismatch, QStringLiteral("Session date not set"));
    }
    for (const auto& issue : *gIPOMasterList()) {
        const QDate end = IssueDate(issue->BidEndDate);
        if (!end.isValid()) {
            err::Raise(err::kTypeMismatch,
                       QStringLiteral("Bid end date not a date: ") + issue->BidEndDate.trimmed());
        }
        // Zero days left still counts, so an issue shows on its closing day.
        if (today.daysTo(end) >= 0) {
            shown.Add(issue);
        }
    }
}
