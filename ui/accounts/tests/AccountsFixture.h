/*
 * Lets a test drive an account window and then read what it sent. SetUp subscribes Record to the
 * topics that Shapes lists; during a send Record copies the integers and texts out of the raw
 * record into SentRecords, and Taken hands them to the test. The recorder and its subscriptions
 * are static and outlive a test, so SetUp empties the records each time, while forms are destroyed
 * in TearDown.
 */
#pragma once
// What the account window tests share: settings that log, a recorder of the requests as the
// components receive them on the bus, the session's margin groups and screenshots.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/FlexGrid.h"

namespace accounts_test {

namespace rec = pelk::records;

// Installs itself for its lifetime and puts the previous source back at the end, so nested
// instances must end in reverse order. A test changes the enabled markets through the public set
// and reads logged texts from log.
class Settings : public refdata::SettingSource {
public:
    Settings() { previous_ = refdata::InstallSettings(this); }
    ~Settings() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market m) override { return enabled.count(m) != 0; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;
    std::set<refdata::Market> enabled = {refdata::Market::NseEquity, refdata::Market::Bse};

private:
    refdata::SettingSource* previous_ = nullptr;
};

// A request as its component sees it during the send: leading integers and the texts.
struct Sent {
    QString topic;
    std::vector<int32_t> ints;
    QStringList texts;
};

// Record and Taken both hold this, so a copy is not made while a record is being added. The static
// inside an inline function is one object for the whole program.
inline std::mutex& Lock() {
    static std::mutex m;
    return m;
}
inline std::vector<Sent>& SentRecords() {
    static std::vector<Sent> sent;
    return sent;
}
// How many leading integers each recorded topic's record has, and its size.
struct Shape {
    const char* topic;
    size_t ints;
    size_t size;
};
// Only declared here: a test program that uses the fixture defines it once, with the topics it
// wants recorded.
std::vector<Shape>& Shapes();

// A topic without a shape is passed over, and the result is 0 either way. Integers are taken to be
// 4 bytes each, at the start of the record.
inline int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t) {
    const std::lock_guard lock(Lock());
    const QString t = QString::fromUtf16(topic);
    for (const Shape& shape : Shapes()) {
        if (t != QLatin1String(shape.topic)) {
            continue;
        }
        Sent s{t, {}, {}};
        const auto* bytes = static_cast<const char*>(data);
        for (size_t i = 0; i < shape.ints; ++i) {
            int32_t v = 0;
            std::memcpy(&v, bytes + i * 4, 4);
            s.ints.push_back(v);
        }
        // Rounds the end of the integers up to pointer alignment, past any padding. With 8-byte
        // pointers three integers end at 12 and the texts start at (12 + 7) / 8 * 8 = 16; a size
        // of 32 then gives two texts.
        size_t at =
            (shape.ints * 4 + alignof(char16_t*) - 1) / alignof(char16_t*) * alignof(char16_t*);
        for (; at + sizeof(char16_t*) <= shape.size; at += sizeof(char16_t*)) {
            const char16_t* text = nullptr;
            std::memcpy(&text, bytes + at, sizeof text);
            // fromUtf16 copies the text, so it stays valid after the sender frees its own. A null
            // pointer still adds an entry, which keeps the later texts at their index.
            s.texts << (text != nullptr ? QString::fromUtf16(text) : QString());
        }
        SentRecords().push_back(std::move(s));
    }
    return 0;
}

// Subscribes once per topic and process, however many tests run SetUp. The topic is noted before
// the bus is loaded, so a failed attempt is not repeated.
inline void Subscribe(const char* topic) {
    static std::set<std::string> done;
    if (!done.insert(topic).second) {
        return;
    }
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 77;
    ASSERT_EQ(subscribe(&id, &topic, &topic, &Record), 0);
}

// Returns copies in order of arrival and removes nothing; a second call gives the same records
// again.
inline std::vector<Sent> Taken(const char* topic) {
    const std::lock_guard lock(Lock());
    std::vector<Sent> out;
    for (const Sent& s : SentRecords()) {
        if (s.topic == QLatin1String(topic)) {
            out.push_back(s);
        }
    }
    return out;
}

inline void SetGroups(const QStringList& entries) {
    vb::Array<QString>& list = messagecentre::GroupList();
    // ReDim takes the upper bound, not the count: two entries give 1, for the indexes 0 and 1.
    list.ReDim(static_cast<int>(entries.size()) - 1);
    for (int i = 0; i < entries.size(); ++i) {
        list(i) = entries.at(i);
    }
}

inline void Shot(QWidget& w, const char* file) {
    w.show();
    uitest::ProcessEventsFor(80);
    w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
}

// Whether a control shows whole in the form: inside each of its parents (a frame clips what
// sticks out of it) up to the form's client area.
inline bool InsideClient(const QWidget& form, const QWidget& control) {
    for (const QWidget* p = control.parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (!p->rect().contains(QRect(control.mapTo(p, QPoint(0, 0)), control.size()))) {
            return false;
        }
        if (p == &form) {
            return true;
        }
    }
    // Reached when the form is not among the control's parents, which also covers passing the form
    // itself.
    return false;
}

// Whether the named controls of the form show whole, the labels with their whole caption.
inline void ExpectWhole(const QWidget& form, std::initializer_list<const char*> names,
                        const char* state) {
    for (const char* name : names) {
        const auto* c = form.findChild<const QWidget*>(QString::fromLatin1(name));
        // A missing control ends the check at once, while a clipped one is reported and the loop
        // goes on.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(InsideClient(form, *c)) << state << " " << name;
        if (const auto* label = qobject_cast<const QLabel*>(c)) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << state << " " << name;
        }
    }
}

// Whether every shown row of a grid lies whole inside its viewport.
inline bool RowsWhole(const grid::FlexGrid& g) {
    // Rows are stacked downwards, so the last shown row decides for those above it. A grid with no
    // shown row passes.
    for (int r = g.Rows() - 1; r >= 0; --r) {
        if (!g.isRowHidden(r) && g.rowHeight(r) > 0) {
            return g.rowViewportPosition(r) + g.rowHeight(r) <= g.viewport()->height();
        }
    }
    return true;
}

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.RixFirst = QStringLiteral("RIX");
        n.RixSecond = QStringLiteral("VEY");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        startup::State().IsInvestorMasterLoaded = false;
        mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
        mdlMain::OrderEntryDefaults().RetainOfficeId = 0;
        for (const Shape& s : Shapes()) {
            Subscribe(s.topic);
        }
        // Drops what earlier tests sent, so that Taken gives just the requests of this test.
        SentRecords().clear();
        SetGroups({QStringLiteral("EQUITY|1"), QStringLiteral("DERIV|2")});
    }
    // Runs before settings_ and prompt_ are destroyed, so forms can still log or prompt while they
    // go.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    Settings settings_;
    uitest::ScriptedPrompt prompt_;
};

}  // namespace accounts_test
