#include "ipo/IpoSamples.h"

#include <QDate>
#include <QString>

#include <cstdio>
#include <memory>
#include <set>

#include "core/forms/FormRegistry.h"
#include "depth/DepthServices.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOStkQt.h"
#include "ipo/frmIPOView.h"
#include "pelk/records/instruments.h"
#include "widgets/grid/DataGrid.h"

namespace ipo {

std::shared_ptr<CIPO> SampleIssue(const QString& name, const QString& number, const QString& symbol,
                                  const QString& exchange, const QDate& start, const QDate& end) {
    using refdata::FixedText;
    // Returns a new record at each call, so a caller may change its fields without touching
    // another sample, as Issue does below.
    auto i = std::make_shared<CIPO>();
    i->IssueName = FixedText(name, 50);
    i->TeskInstrNo = FixedText(number, 9);
    i->ExchangeSymbol = FixedText(symbol, 12);
    i->ExchangeID = FixedText(exchange, 4);
    i->ExchangeSeries = FixedText(QStringLiteral("EQ"), 2);
    i->BookBuildingFlag = FixedText(QStringLiteral("Book Building"), 15);
    i->FloorPrice = 95;
    i->CapPrice = 100;
    i->LotSize = 150;
    i->MinOrderQty = 150;
    i->IssueSize = 1000000;
    i->FaceValve = 10;
    i->NIInvMinVal = 200000;
    i->BidStartDate = FixedText(start.toString(QStringLiteral("yyyy-MM-dd")), 10);
    i->BidEndDate = FixedText(end.toString(QStringLiteral("yyyy-MM-dd")), 10);
    i->CutoffTime = FixedText(QStringLiteral("17:00"), 10);
    i->CutoffTime2 = FixedText(QStringLiteral("16:00"), 10);
    i->IpoType = FixedText(QStringLiteral("NRI:FII"), 50);
    i->URL = FixedText(QStringLiteral("https://ipo.example.com/prospectus.pdf"), 50);
    i->ResearchLink = QStringLiteral("https://research.example.com/ipo");
    // Kind "N" means no retail discount, which DiscountText shows as "NA".
    i->RetailDisAvil = FixedText(QStringLiteral("N"), 1);
    return i;
}

}  // namespace ipo

namespace {

namespace rec = pelk::records;

struct SampleTerms {
    const char* name;
    const char* number;
    const char* symbol;
    const char* exchange;
    double floor, cap, lot;
    double size;
};

const SampleTerms kIssues[] = {
    {"Sahyadri Agro Foods Ltd", "9100001", "SAHYADRI", "NSE", 95, 100, 150, 4200000},
    {"Kaveri Power Grid Ltd", "9100002", "KAVERIPWR", "NSE", 312, 328, 45, 12500000},
    {"Narmada Cement Works Ltd", "9100003", "NARMADA", "BSE", 58, 61, 240, 6800000},
};

// The dates run from yesterday to three days ahead, so the issue is open for bidding on whatever
// day the sample is drawn. The terms from the table then replace the default band, lot and size
// that SampleIssue set.
std::shared_ptr<CIPO> Issue(const SampleTerms& t) {
    const QDate today = QDate::currentDate();
    std::shared_ptr<CIPO> i = ipo::SampleIssue(
        QString::fromLatin1(t.name), QString::fromLatin1(t.number), QString::fromLatin1(t.symbol),
        QString::fromLatin1(t.exchange), today.addDays(-1), today.addDays(3));
    i->FloorPrice = t.floor;
    i->CapPrice = t.cap;
    i->LotSize = t.lot;
    // The minimum order is one lot.
    i->MinOrderQty = static_cast<int32_t>(t.lot);
    i->IssueSize = t.size;
    // SampleIssue leaves the retail maximum unset, so it is given here.
    i->RetailInvMaxVal = 200000;
    return i;
}

void ListIssues() {
    // A list that already holds issues is left alone; this also keeps the samples from being added
    // again when a second callback runs.
    if (refdata::gIPODisplayList()->Count() > 0) {
        return;
    }
    for (const SampleTerms& t : kIssues) {
        refdata::gIPODisplayList()->Add(Issue(t));
    }
}

// One depth record per window (bids at the cut-off price first), then nothing more.
class SampleBids final : public depth::DepthFeed {
public:
    int32_t Pull(int32_t, depth::PulledDepth&, int32_t& status) override {
        // This feed has no ordinary depth, so it reports status -1 at once.
        status = -1;
        return 0;
    }
    int32_t PullIpo(int32_t id, rec::IpoQuoteRec& out, int32_t& status) override {
        // insert reports false for an id already in the set, so each id gets its record on the
        // first pull and status -1 on later ones.
        if (!given_.insert(id).second) {
            status = -1;
            return 0;
        }
        struct Level {
            int32_t price, count;
            const char* qty;
        };
        // The level with price 0 is the cut-off one; the others follow from the highest price
        // down.
        const Level levels[5] = {{0, 12, "5400"},
                                 {1000000, 31, "18600"},
                                 {990000, 9, "2700"},
                                 {970000, 14, "4350"},
                                 {950000, 22, "9900"}};
        for (size_t k = 0; k < 5; ++k) {
            out.BidPrice[k] = levels[k].price;
            out.BidCount[k] = levels[k].count;
            // snprintf cuts a longer text to the capacity and ends it with a null.
            std::snprintf(out.BidQty[k], rec::kIpoQtyCapacity + 1, "%s", levels[k].qty);
        }
        // The sum of the five levels: 5400 + 18600 + 2700 + 4350 + 9900. Keep it in step when a
        // quantity changes.
        out.TotalBuyQty = 40950;
        status = 1;
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }

private:
    // Ids already served. The set is not cleared, so an id stays served for as long as the feed
    // object lives.
    std::set<int32_t> given_;
};

}  // namespace

namespace pelkui_ipo {

// Only hands over the callbacks; the list is filled and a window created when one of them runs.
void RegisterIpoSamples() {
    forms::FormRegistry::RegisterSample(QStringLiteral("frmIPOView"), []() -> forms::FormBase* {
        ListIssues();
        frmIPOView& w = forms::FormRegistry::Get<frmIPOView>();
        w.Show();
        // Focuses the first row, so the watch is drawn with an issue chosen.
        w.grdIPO().setFocusedRow(0);
        return &w;
    });
    // The entry window opens collapsed to its investor row; it is drawn as the investor's
    // details leave it, the whole application showing.
    forms::FormRegistry::RegisterSample(QStringLiteral("frmIPOOrderEntry"),
                                        []() -> forms::FormBase* {
                                            ListIssues();
                                            auto& w = forms::FormRegistry::Get<frmIPOOrderEntry>();
                                            // Opened directly and not through HandToEntryWindow,
                                            // which would also fetch the watch window. Position 1
                                            // is the first issue in the list.
                                            w.OpenForIssue(1, true);
                                            w.SetWindowHeight(frmIPOOrderEntry::kExpanded);
                                            return &w;
                                        });
    forms::FormRegistry::RegisterSample(QStringLiteral("frmIPOStkQt"), []() -> forms::FormBase* {
        ListIssues();
        // Static because InstallFeed gets its address, which must stay valid after this callback
        // returns.
        static SampleBids bids;
        depth::InstallFeed(&bids);
        const SampleTerms& t = kIssues[0];
        frmIPOStkQt* w = frmIPOStkQt::GETSYMBOLCODE(
            QString::fromLatin1(t.symbol) + QStringLiteral(" (EQ)"),
            QStringLiteral("7-") + QString::fromLatin1(t.number), 0,
            QString::fromLatin1(t.exchange), QStringLiteral("EQ"), QStringLiteral("IPO"));
        // GETSYMBOLCODE may give no window; the response step needs a window handle, so it is
        // skipped then.
        if (w != nullptr) {
            frmIPOStkQt::CallResponse(w->hWnd());
        }
        return w;
    });
}

}  // namespace pelkui_ipo
