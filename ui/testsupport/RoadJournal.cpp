// Linked into every road test: the program's journal is watched from the first test to the
// last, and a test during which a line says that a call reached nothing ("is not available")
// fails with the line, so a change that loses a call between windows fails the day it is made.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <mutex>
#include <utility>

#include "core/refdata/SettingSource.h"
#include "testsupport/RoadJournal.h"

namespace {

// Forwards to the source it covers, keeping the lines that name a lost call.
class JournalTap final : public refdata::SettingSource {
public:
    explicit JournalTap(refdata::SettingSource& covered) : covered_(covered) {}
    bool Enabled(refdata::Market market) override { return covered_.Enabled(market); }
    int32_t Company() override { return covered_.Company(); }
    QString SettlorFileName() override { return covered_.SettlorFileName(); }
    QString OfficeID() override { return covered_.OfficeID(); }
    int32_t SystemCurrentTime() override { return covered_.SystemCurrentTime(); }
    int32_t SessionDate() override { return covered_.SessionDate(); }
    void WriteLog(int32_t type, int32_t subtype, const QString& text) override {
        if (text.contains(QLatin1String("is not available"))) {
            const std::lock_guard lock(mutex_);
            lost_ << text;
        }
        covered_.WriteLog(type, subtype, text);
    }
    QStringList Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(lost_, {});
    }
    QStringList Peek() {
        const std::lock_guard lock(mutex_);
        return lost_;
    }

private:
    refdata::SettingSource& covered_;
    std::mutex mutex_;
    QStringList lost_;
};

JournalTap*& Tap() {
    static JournalTap* tap = nullptr;
    return tap;
}

class LostCalls final : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override {
        refdata::SettingSource& current = refdata::Settings();
        tap_ = new JournalTap(current);
        Tap() = tap_;
        previous_ = refdata::InstallSettings(tap_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (tap_ == nullptr) {
            return;
        }
        // Lines of the suite's set-up count with its first test.
        for (const QString& line : tap_->Take()) {
            ADD_FAILURE() << "the journal says a call was lost: " << line.toStdString();
        }
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        if (refdata::InstallSettings(previous_) != tap_) {
            // A fixture left its own source in place: the tap stays alive under it.
            return;
        }
        Tap() = nullptr;
        delete tap_;
        tap_ = nullptr;
    }

private:
    JournalTap* tap_ = nullptr;
    refdata::SettingSource* previous_ = nullptr;
};

[[maybe_unused]] const bool kWatched = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new LostCalls);
    return true;
}();

}  // namespace

QStringList uitest::LostCallsSoFar() {
    JournalTap* tap = Tap();
    return tap == nullptr ? QStringList() : tap->Peek();
}
