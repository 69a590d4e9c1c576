#pragma once
// What the reference-data tests share: settings of their own, master files written into a
// test's folder, and the generator's small universe read in the after-log-on order.

#include <QString>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/refdata/SettingSource.h"
#include "core/vb/ErrorHook.h"
#include "pelk/gen/masters.h"

namespace refdatatest {

using refdata::Market;

// Settings answered from the test's own values, installed for the life of the object.
class FakeSettings final : public refdata::SettingSource {
public:
    FakeSettings();
    ~FakeSettings() override;
    FakeSettings(const FakeSettings&) = delete;
    FakeSettings& operator=(const FakeSettings&) = delete;

    bool Enabled(Market market) override { return enabled.count(market) != 0; }
    int32_t Company() override { return company; }
    QString SettlorFileName() override { return settlorFile; }
    QString OfficeID() override { return officeId; }
    int32_t SessionDate() override { return sessionDate; }
    void WriteLog(int32_t type, int32_t subtype, const QString& text) override;

    void EnableAll();
    void Only(std::initializer_list<Market> markets) { enabled = markets; }

    std::set<Market> enabled;
    int32_t company = 1;
    QString settlorFile;
    QString officeId;
    int32_t sessionDate = 20240315;
    std::vector<QString> log;  // "type,subtype:text"

private:
    refdata::SettingSource* previous_ = nullptr;
};

// Records the errors the procedures report, for the life of the object.
class ReportedErrors {
public:
    ReportedErrors();
    ~ReportedErrors();
    ReportedErrors(const ReportedErrors&) = delete;
    ReportedErrors& operator=(const ReportedErrors&) = delete;

    std::vector<QString> labels;
    std::vector<int32_t> numbers;

private:
    err::ErrorReporter previous_;
};

// Writes the text into folder/name and returns the full name as the readers take it.
QString WriteFile(const std::filesystem::path& folder, const std::string& name,
                  std::string_view text);

// The nine display names the tests use.
void SetDisplayNames();

constexpr int32_t kSessionDate = 20240115;

// The generator's universe written into the folder and read as the after-log-on sequence
// reads it (equity, F&O, currency, commodity, IPO), with the readers' results.
struct Generated {
    pelk::gen::Universe universe;
    std::vector<int32_t> results;
};
Generated LoadGenerated(const std::filesystem::path& folder,
                        pelk::gen::Size size = pelk::gen::Size::Small);

inline QString Q(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace refdatatest
