// bench_invbooks: the investor trade books under load.
//   InvestorLiveRow  trade rows through the road's callback and dispatcher into a book already
//                    holding 10,000 rows and sorted by its time stamp (re-sort included): rows a
//                    second and the slowest row.
//   InvestorFind     the investor box over 20,000 investors: the first key (the list filled and
//                    searched), then each further key.
//   SplitCsvExport   the split book's export of 5,000 buys and 5,000 other trades into one file.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "books/InvestorIdBox.h"
#include "books/frmInvestorTradeBook.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "pelk/bench/gui.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/mdlCallBack.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

namespace rec = pelk::records;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A prompt that answers the save dialog with one path and every box with OK.
class SavePrompt final : public prompt::IPrompt {
public:
    explicit SavePrompt(QString path) : path_(std::move(path)) {}
    prompt::VbMsgBoxResult message(const QString&, const QString&, prompt::Icon, prompt::Buttons,
                                   int) override {
        return prompt::vbYes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> saveFile(const prompt::FileRequest&) override { return path_; }
    std::optional<QString> openFile(const prompt::FileRequest&) override { return {}; }
    std::optional<QColor> pickColour(const QColor&) override { return {}; }
    std::optional<QFont> pickFont(const QFont&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    void showModal(forms::FormBase&) override {}
    bool printerAvailable() override { return false; }

private:
    QString path_;
};

// Publishes trade n through the road's own callback, as TradeLookup publishes a row.
void PublishTrade(int n) {
    std::u16string ref = u"T" + QString::number(n).toStdU16String();
    std::u16string time =
        QString::number(90000000000LL + n * 7919LL % 60000000000LL).toStdU16String();
    std::u16string investor = u"INV0001";
    std::u16string symbol = u"SYM" + QString::number(n % 500).toStdU16String();
    std::u16string value = u"12345000";
    std::u16string one = u"1";
    std::u16string ratio = u"10000";
    std::u16string empty;
    rec::ExecutionRowRec r{};
    r.Side = n % 2;
    r.ExecutedQty = 1 + n % 10;
    r.TradePrice = 1234500;
    r.SystemDate = 20240101 + n % 28;
    r.ExchangeDate = r.SystemDate;
    r.ExchangeTime = 93015;
    r.TradeValue = value.data();
    r.Timestamp = time.data();
    r.InvestorId = investor.data();
    r.Symbol = symbol.data();
    r.TradeRef = ref.data();
    for (char16_t** text :
         {&r.OrderRef, &r.ExchangeOrderNo, &r.ExchangeTradeNo, &r.Series, &r.SenderId, &r.SettlorId,
          &r.ContractId, &r.InstrumentKey, &r.ReferenceId}) {
        *text = empty.data();
    }
    r.Number88 = one.data();
    r.Number92 = one.data();
    r.Amount96 = ratio.data();
    r.Amount100 = ratio.data();
    r.Number104 = one.data();
    static const auto callback = notification::CallbackFor(QStringLiteral("UITRDQRYP"));
    callback(u"UITRDQRYP", u"UITRDQRYP", &r, sizeof r);
}

void Setup() {
    notification::NotifyPump::Install();
    refdata::MarketDisplayNames().NseEquity = QStringLiteral("NSE");
    mdlMain::InitEnum();
    session::Session().Edition = 1;
}

template <typename Book>
Book& OpenBook(bool split) {
    notification::AskInvestorTradeRows(split);
    Book& book = forms::FormRegistry::Get<Book>();
    book.ensureLoaded();
    book.cmbProduct().Clear();
    book.cmbProduct().AddItem(QStringLiteral("EQUITY"));
    book.cmbProduct().setListIndex(0);
    book.resize(1100, 600);
    book.show();
    QCoreApplication::processEvents();
    return book;
}

// burst 1: every row is dispatched and painted on its own (the worst case); burst 20: rows
// come as the road hands them over, several per event-loop turn, with one repaint per turn.
void InvestorLiveRow(benchmark::State& state) {
    constexpr int kBook = 10000;
    const int burst = static_cast<int>(state.range(0));
    const int live =
        std::getenv("PELK_LIVE_ROWS") ? std::atoi(std::getenv("PELK_LIVE_ROWS")) : 1000;
    for (auto _ : state) {
        Setup();
        QTemporaryDir dir;
        session::Session().ConfigFolder = dir.path() + QLatin1Char('/');
        auto& book = OpenBook<books::frmInvestorTradeBook>(false);
        for (int n = 0; n < kBook; ++n) {
            PublishTrade(n);
        }
        notification::DispatchNotify(0, 0);
        while (book.grdThis()->table().recordCount() < kBook) {
            QCoreApplication::processEvents();
            notification::DispatchNotify(0, 0);
        }
        QCoreApplication::processEvents();
        double slowest = 0;
        const auto start = Clock::now();
        for (int n = kBook; n < kBook + live; n += burst) {
            const auto t0 = Clock::now();
            for (int i = n; i < n + burst; ++i) {
                PublishTrade(i);
            }
            notification::DispatchNotify(0, 0);
            QCoreApplication::processEvents();
            slowest = std::max(slowest, Ms(Clock::now() - t0));
        }
        const double wall = Ms(Clock::now() - start);
        state.SetIterationTime(wall / 1000.0);
        state.counters["rows_per_s"] = live * 1000.0 / wall;
        state.counters["max_turn_ms"] = slowest;  // the longest a row waited to be shown
        state.counters["book_rows"] = book.grdThis()->table().recordCount();
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
    }
}
BENCHMARK(InvestorLiveRow)
    ->Arg(1)
    ->Arg(20)
    ->ArgName("burst")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void InvestorFind(benchmark::State& state) {
    constexpr int kInvestors = 20000;
    std::vector<QString> ids;
    ids.reserve(kInvestors);
    for (int i = 0; i < kInvestors; ++i) {
        ids.push_back(QStringLiteral("INV%1").arg(i * 37 % kInvestors, 5, 10, QLatin1Char('0')));
    }
    books::InvestorSource source;
    source.masterLoaded = [] { return true; };
    source.ids = [&] { return ids; };
    source.name = [](const QString&) { return QString(); };
    source.flag = [](const QString&) { return QString(); };
    source.investorUser = [] { return false; };
    source.ownId = [] { return QString(); };
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::FullList;
    for (auto _ : state) {
        QWidget window;
        auto* box = new books::InvestorIdBox(&window, options, source);
        box->setGeometry(10, 10, 120, 22);
        window.resize(400, 300);
        window.show();
        box->setFocus();
        QCoreApplication::processEvents();
        const auto t0 = Clock::now();
        QTest::keyClicks(box, QStringLiteral("I"));
        const double first = Ms(Clock::now() - t0);
        const QString rest = QStringLiteral("NV1999");
        double slowest = 0;
        const auto t1 = Clock::now();
        for (const QChar c : rest) {
            const auto k0 = Clock::now();
            QTest::keyClicks(box, QString(c));
            slowest = std::max(slowest, Ms(Clock::now() - k0));
        }
        const double perKey = Ms(Clock::now() - t1) / rest.size();
        state.SetIterationTime((first + perKey * rest.size()) / 1000.0);
        state.counters["first_key_ms"] = first;
        state.counters["per_key_ms"] = perKey;
        state.counters["max_key_ms"] = slowest;
        state.counters["found"] = box->list().isVisible() ? 1 : 0;
    }
}
BENCHMARK(InvestorFind)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void SplitCsvExport(benchmark::State& state) {
    constexpr int kRows = 10000;
    for (auto _ : state) {
        Setup();
        QTemporaryDir dir;
        session::Session().ConfigFolder = dir.path() + QLatin1Char('/');
        auto& book = OpenBook<books::frmInvestorTradeBook_Split>(true);
        for (int n = 0; n < kRows; ++n) {
            PublishTrade(n);
        }
        while (book.grdThis()->table().recordCount() + book.grdThis1()->table().recordCount() <
               kRows) {
            QCoreApplication::processEvents();
            notification::DispatchNotify(0, 0);
        }
        const QString path = dir.path() + QStringLiteral("/book");
        SavePrompt answers(path);
        prompt::IPrompt* before = prompt::InstallPrompt(&answers);
        const auto t0 = Clock::now();
        const QString written = grid::GridCsvExport(*book.grdThis(), *book.grdThis1());
        const double ms = Ms(Clock::now() - t0);
        prompt::InstallPrompt(before);
        state.SetIterationTime(ms / 1000.0);
        state.counters["export_ms"] = ms;
        state.counters["bytes"] = static_cast<double>(QFile(written).size());
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
    }
}
BENCHMARK(SplitCsvExport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return pelk::bench::RunWithApplication(argc, argv);
}
