/*
 * Puts a real order ticket in front of recording services, so that a test can fill the window's
 * controls by name and then read what the ticket sent, previewed, logged or said. The suite loads
 * settings, display names and generated instruments once and shares them through static pointers,
 * while each test resets the session, the limits, the defaults and the ticket. A request arrives
 * as raw record bytes; these are kept with the texts its pointers lead to and decoded when the
 * test asks. The services are swapped in when the fixture is built and put back when it goes, so
 * they are in place before the setup loads the ticket.
 */
#pragma once
// The order ticket under test: the generator's masters read, every market enabled, a recording
// bus and preview, scripted message boxes, and the defaults a dealer starts with.

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "entry/EntryServices.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/ScriptedPrompt.h"

namespace tickettest {

// One request as the component received it: the record's bytes and its texts, in order.
struct Sent {
    std::string code;
    std::vector<uint8_t> bytes;
    std::vector<QString> texts;
    // Call this only on a request whose length was that of an add record, because the copy takes
    // sizeof r bytes without looking at code or size. The text pointers in the result still lead
    // to the sender's memory; read the texts from the texts member instead.
    pelk::records::OrderAddRec add() const {
        pelk::records::OrderAddRec r{};
        std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
    // The same rule holds here with the modify record. Its texts start at OrderTimestamp, so
    // texts[0] belongs to that field and not to the investor.
    pelk::records::OrderModifyRec modify() const {
        pelk::records::OrderModifyRec r{};
        std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
};

class Recorder final : public entry::EntryServices {
public:
    // InstallServices hands back the services that were in place, and the destructor reinstalls
    // them. Recorders that overlap must therefore end in the reverse order of their creation.
    Recorder() : previous_(entry::InstallServices(this)) {}
    ~Recorder() override { entry::InstallServices(previous_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The request is stored before onSend runs, so the hook finds it already in sent. The answer
    // is looked up after the hook, so a result the hook sets still counts; a code without an entry
    // answers 0.
    int32_t Send(int32_t, const char* code, const void* data, int32_t length) override {
        Sent s{code, {}, {}};
        const auto* p = static_cast<const uint8_t*>(data);
        s.bytes.assign(p, p + length);
        // Reads count pointers that lie side by side from the given byte offset. memcpy avoids any
        // demand on the alignment of the bytes, and a null pointer still adds an empty text so
        // that the positions in texts stay fixed.
        const auto texts = [&](size_t from, size_t count) {
            for (size_t i = 0; i < count; ++i) {
                char16_t* t = nullptr;
                std::memcpy(&t, p + from + i * sizeof t, sizeof t);
                s.texts.push_back(t ? QString::fromUtf16(t) : QString());
            }
        };
        // The length alone tells which record this is. A request of another length keeps its bytes
        // but gets no texts.
        if (length == sizeof(pelk::records::OrderAddRec)) {
            texts(offsetof(pelk::records::OrderAddRec, InvestorId), 4);
        } else if (length == sizeof(pelk::records::OrderModifyRec)) {
            texts(offsetof(pelk::records::OrderModifyRec, OrderTimestamp), 5);
        }
        sent.push_back(std::move(s));
        if (onSend) {
            onSend();
        }
        const auto r = results.find(code);
        return r != results.end() ? r->second : 0;
    }
    int32_t SessionDate() override { return sessionDate; }
    bool FnoProductEnabled() override { return true; }
    int32_t OpenPrice(const QString&) override { return openPrice; }
    bool Preview(const entry::PreviewFields& f) override {
        previews.push_back(f);
        return previewAnswer;
    }
    void Log(const QString& text) override { logs.push_back(text); }
    void Message(const QString& text) override { messages.push_back(text); }

    std::vector<Sent> sent;
    std::map<std::string, int32_t> results;
    // What happens while a request goes out (a link lost on the way).
    std::function<void()> onSend;
    int32_t sessionDate = refdatatest::kSessionDate;
    int32_t openPrice = 0;
    bool previewAnswer = true;
    std::vector<entry::PreviewFields> previews;
    std::vector<QString> logs;
    std::vector<QString> messages;

private:
    entry::EntryServices* previous_;
};

class TicketTest : public ::testing::Test {
public:
    // The static pointers own what is made here until TearDownTestSuite; the generated masters are
    // written to a temporary folder that lives as long.
    static void SetUpTestSuite() {
        settings_ = new refdatatest::FakeSettings;
        settings_->EnableAll();
        refdatatest::SetDisplayNames();
        // One NSE market for its equity, derivative and currency segments, as the exchange
        // list shows it.
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        names.NseEquity = names.NseFo = names.NseCurrency = QStringLiteral("NSE");
        mdlMain::InitEnum();
        dir_ = new QTemporaryDir;
        generated_ =
            new refdatatest::Generated(refdatatest::LoadGenerated(dir_->path().toStdString()));
    }
    static void TearDownTestSuite() {
        // The forms go first, while the settings and instruments they were loaded with still
        // exist.
        forms::FormRegistry::DestroyAll();
        delete generated_;
        delete dir_;
        delete settings_;
    }

    void SetUp() override {
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // Limits this high keep the supervisor's questions out of tests that do not lower them.
        session::Flags().SupervisorQtyLimit = 100000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000");
        std::fill(std::begin(session::Flags().MinDisclosedPercent),
                  std::end(session::Flags().MinDisclosedPercent), 0);
        auto& d = mdlMain::OrderEntryDefaults();
        d = mdlMain::OrderEntryDefaultsRecord{};
        d.DefaultOrderType = QStringLiteral("LMT");
        d.DefaultValidity = QStringLiteral("DAY");
        d.DefaultSegment = QStringLiteral("DELIVERY");
        d.EquityOrderQty = 1;
        d.DerivativeLots = 1;
        d.RetainSymbol = 1;
        mdlMain::OrderEntryContext() = mdlMain::OrderEntryContextRecord{};
        // The registry keeps the ticket from one test to the next, so its state has to be reset
        // here and a button left disabled has to be enabled again.
        t_ = &forms::FormRegistry::Get<frmEQOrderEntry>();
        t_->ensureLoaded();
        t_->InitialiseOrderEntry();
        t_->ResetOrderModifyControls();
        Control<QWidget>("cmd_Order")->setEnabled(true);
    }

    template <typename W>
    W* Control(const char* name) const {
        W* w = t_->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* name) const { return modules::TextOf(*t_, QString::fromLatin1(name)); }
    void Set(const char* name, const QString& text) {
        modules::SetText(*t_, QString::fromLatin1(name), text);
    }
    bool Enabled(const char* name) const { return Control<QWidget>(name)->isEnabled(); }
    // isHidden looks at the control's own flag, so this works even when the ticket window itself
    // was never shown.
    bool Shown(const char* name) const { return !Control<QWidget>(name)->isHidden(); }
    QColor Colour(const char* label) const {
        return Control<QLabel>(label)->palette().color(QPalette::WindowText);
    }

    // A new order of the side on the market, the way the main window's command opens it.
    void Open(const QString& side, const QString& exchange) {
        // Mode and side go into the context before the defaults are applied, and the market is set
        // last so that the defaults cannot replace the test's choice.
        auto& c = mdlMain::OrderEntryContext();
        c.Mode = QStringLiteral("DEFAULT");
        c.Side = side;
        mdlMain::ApplyOrderEntryDefaults(*t_);
        Set("cmbexcode", exchange);
    }

    static const pelk::gen::Instrument& First(pelk::gen::Segment segment, int32_t minLot = 1) {
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == segment && i.lotSize >= minLot) {
                return i;
            }
        }
        // With no match the test is marked failed but goes on, so a valid reference must still be
        // returned; the universe must not be empty.
        ADD_FAILURE() << "no instrument";
        return generated_->universe.instruments.front();
    }
    // An NSE stock of lot 1 and tick 0.05.
    static const pelk::gen::Instrument& NseStock() {
        // Ticks are held in ten-thousandths, so 500 means 500 / 10000 = 0.05.
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity && i.lotSize == 1 &&
                i.tickSize1e4 == 500) {
                return i;
            }
        }
        ADD_FAILURE() << "no NSE stock";
        return generated_->universe.instruments.front();
    }
    static QString EquitySymbol(const pelk::gen::Instrument& i) {
        return QString::fromStdString(i.symbol + " (" + i.series + ")");
    }
    static const refdata::DisplayNameSet& Names() { return refdata::MarketDisplayNames(); }

    // A complete NSE equity limit buy for the investor.
    void FillNseBuy() {
        Open(QStringLiteral("BUY"), Names().NseEquity);
        Set("cmbsettype", QStringLiteral("DELIVERY"));
        Set("edtSymbol", EquitySymbol(NseStock()));
        Set("cmbmtype", QStringLiteral("LMT"));
        Set("edtQty", QStringLiteral("100"));
        Set("edtprice", QStringLiteral("12"));
        Set("edtInvestorID", QStringLiteral("INV001"));
    }

    frmEQOrderEntry* t_ = nullptr;
    Recorder bus_;
    uitest::ScriptedPrompt prompt_;

    static inline refdatatest::FakeSettings* settings_ = nullptr;
    static inline QTemporaryDir* dir_ = nullptr;
    static inline refdatatest::Generated* generated_ = nullptr;
};

}  // namespace tickettest
