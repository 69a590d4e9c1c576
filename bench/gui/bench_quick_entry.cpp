// The quick order entry's press: checks, record and SendMsg on the GUI thread (no preview),
// over the generator's day-sized universe, for an equity and a derivative ticket; and one key
// in its investor box over 20,000 investors.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "entry/QuickTicketSubmit.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/gen/masters.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "startup/Startup.h"
#include "widgets/LookAheadList.h"

namespace {

// Every market enabled, the log discarded.
class AllMarkets final : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}
};

// Builds the data an order needs: master files generated, written to disk and read back through
// the line reader, then names, captions and session. It must outlive the windows that use it, so
// the benchmarks keep it in a static.
struct QuickEntryWorld {
    QuickEntryWorld() {
        // Only the address of the member is handed over, so the settings have to stay alive while
        // anything may still ask them; they go in before the master files are read.
        refdata::InstallSettings(&settings);
        // The process id keeps two runs at the same time out of each other's folder. Worlds within
        // one process share the path.
        root = std::filesystem::temp_directory_path() / ("bench-quick-" + std::to_string(getpid()));
        universe = pelk::gen::BuildUniverse(3, pelk::gen::Size::Day, 20240115);
        pelk::gen::WriteMasterFiles(universe, root);
        // The same date as for the universe above; with another one the names would not fit the
        // files just written.
        const auto names = pelk::gen::MasterNames(20240115);
        mdlLineReader::ScripFilesRead(QString::fromStdString((root / names.equity).string()), "EQ");
        mdlLineReader::ScripFilesRead(QString::fromStdString((root / names.fo).string()), "FO");
        refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = "NSE";
        n.BseEquity = "BSE";
        mdlMain::InitEnum();
        // Each caption is its own number as text, 17 giving "17", so no caption file is needed.
        struct Captions : mdlMain::ICaptionBook {
            QString SetText(int32_t number) override { return QString::number(number); }
        };
        mdlMain::RegisterCaptionBook([] { return std::make_unique<Captions>(); });
        // The slash is added here because a path from the filesystem library does not end in one.
        session::Session().ConfigFolder = QString::fromStdString(root.string()) + "/";
        mdlMainGenericCode::State().LoggedOff = false;
        mdlMain::OrderEntryDefaults().DefaultValidity = "DAY";
        mdlMain::OrderEntryDefaults().RetainSymbol = 1;
        // Set far above the benchmark's orders of two lots, so that a limit does not end the press
        // early.
        session::Flags().SupervisorQtyLimit = 1000000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000");
    }
    ~QuickEntryWorld() {
        // Windows first, then the folder that ConfigFolder points to. remove_all on a folder
        // already gone does nothing, which matters when a second world has removed the shared
        // path.
        forms::FormRegistry::DestroyAll();
        std::filesystem::remove_all(root);
    }
    const pelk::gen::Instrument& First(pelk::gen::Segment s, const char* cls) const {
        for (const auto& i : universe.instruments) {
            // A class starting with E must also be in series EQ, because the caller builds the
            // symbol with "(EQ)"; for FX the class alone decides. If nothing fits, the first
            // instrument is returned, so the universe must not be empty.
            if (i.segment == s && i.instrumentClass == cls && (cls[0] != 'E' || i.series == "EQ")) {
                return i;
            }
        }
        return universe.instruments.front();
    }
    AllMarkets settings;
    std::filesystem::path root;
    pelk::gen::Universe universe;
};

// Every message box answers Yes at once: the press measures the window, not the user.
class YesPrompt final : public prompt::IPrompt {
public:
    prompt::VbMsgBoxResult message(const QString& text, const QString&, prompt::Icon,
                                   prompt::Buttons, int) override {
        // Keeps the last message, so the benchmark can show in its label what the window asked or
        // refused.
        last = text;
        return prompt::vbYes;
    }
    QString last;
    // The empty optional means no answer, as if the dialog had been cancelled; the file, colour,
    // font and folder dialogs do the same.
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> saveFile(const prompt::FileRequest&) override { return {}; }
    std::optional<QString> openFile(const prompt::FileRequest&) override { return {}; }
    std::optional<QColor> pickColour(const QColor&) override { return {}; }
    std::optional<QFont> pickFont(const QFont&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    void showModal(forms::FormBase&) override {}
    bool printerAvailable() override { return false; }
};

// P-35: order press to the return of SendMsg (no component subscribed: the bus answers at once).
void QuickOrderPress(benchmark::State& state) {
    // Static, so the equity and the derivative run share one universe instead of generating it
    // twice.
    static QuickEntryWorld world;
    YesPrompt yes;
    prompt::IPrompt* previous = prompt::InstallPrompt(&yes);
    const bool derivative = state.range(0) != 0;
    const auto& i = derivative ? world.First(pelk::gen::Segment::NseFo, "FX")
                               : world.First(pelk::gen::Segment::NseEquity, "ES");
    auto& q = forms::FormRegistry::Get<frmQOrderEntry>();
    q.Show();
    q.cmbexcode().setText("NSE");
    // The first six characters of a contract name are taken as the product, for example OPTSTK
    // from a name beginning OPTSTK-.
    q.cmbProduct().setText(derivative ? QString::fromStdString(i.contractName).left(6) : "EQUITY");
    const QString symbol = derivative ? QString::fromStdString(i.contractName)
                                      : QString::fromStdString(i.symbol) + " (EQ)";
    for (auto _ : state) {
        // All fields are set anew for each press, so an iteration does not depend on what the last
        // one left in the ticket. Their cost is part of the time.
        q.edtSymbol().setText(symbol);
        q.edtQty().setText(QString::number(i.lotSize * 2));
        // Whole-number division: 24512500 gives 2451, and anything below 10000 gives 0, which max
        // raises to 1 so that the price is never zero.
        q.edtprice().setText(QString::number(std::max(1, i.basePrice1e4 / 10000)));
        q.edtInvestorid().setText("INV001");
        // Enabled again each time, in case the previous press left the button disabled.
        q.cmd_Order().setEnabled(true);
        q.cmd_Order_Click();
    }
    // 1 when the press got as far as the bus (the record was filled and published).
    const char16_t* sent = q.submission().currentRecord().Symbol;
    // The null test comes first because a string cannot be built from a null pointer. The counter
    // is 1 only if the record holds the very symbol typed.
    state.counters["reached_send"] = sent != nullptr && QString::fromStdU16String(sent) == symbol;
    if (!yes.last.isEmpty()) {
        state.SetLabel(yes.last.toStdString());
    }
    // Put back before `yes` goes out of scope, or the installed pointer would refer to a dead
    // object.
    prompt::InstallPrompt(previous);
}
BENCHMARK(QuickOrderPress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// P-32: one key in the investor box over 20,000 investors, the list refilled and placed.
void QuickInvestorTyping(benchmark::State& state) {
    static QuickEntryWorld world;
    // Runs once per process. The library may call this function several times to settle its
    // iteration count, and each further call would otherwise append the 20,000 investors again.
    static const bool filled = [] {
        for (int i = 0; i < 20000; ++i) {
            mdlLineReader::AppendInvestorRow(
                QStringLiteral("INV%1").arg(i, 5, 10, QLatin1Char('0')),
                QStringLiteral("Investor %1").arg(i), "N", "");
        }
        return true;
    }();
    (void)filled;
    // Set while the box is in use and cleared at the end, so the flag does not carry over into
    // another benchmark.
    startup::State().IsInvestorMasterLoaded = true;
    auto& q = forms::FormRegistry::Get<frmQOrderEntry>();
    q.Show();
    const QStringList keys = {"I", "IN", "INV", "INV1", "INV12", "INV123"};
    int k = 0;
    for (auto _ : state) {
        // One key per iteration, starting over after the sixth, so the time is a mean over wide
        // and narrow prefixes: all 20,000 ids begin with I, 10,000 with INV1 and 100 with INV123.
        q.edtInvestorid().setText(keys[k++ % keys.size()]);
    }
    state.counters["listed_after_I"] = 0;
    q.edtInvestorid().setText("I");
    state.counters["listed_after_I"] = q.lstInvID().ListCount();
    startup::State().IsInvestorMasterLoaded = false;
}
BENCHMARK(QuickInvestorTyping)->Unit(benchmark::kMicrosecond);

}  // namespace
