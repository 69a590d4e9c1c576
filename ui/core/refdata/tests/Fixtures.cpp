/*
 * Swaps test doubles into the program-wide settings and error hooks, restoring the previous ones
 * on destruction, and writes master files to disk for the real readers to load. The tables and
 * display names filled here are program-wide too, but no destructor resets them, so they outlast
 * the fixture objects.
 */
#include "Fixtures.h"

#include <fstream>

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/Report.h"
#include "core/refdata/mdlLineReader.h"

namespace refdatatest {

// previous_ is declared last, so every other member is already built when the object is installed.
FakeSettings::FakeSettings() : previous_(refdata::InstallSettings(this)) {}

// Nested objects must end in reverse order of construction; otherwise this puts back a pointer to
// settings already destroyed.
FakeSettings::~FakeSettings() {
    refdata::InstallSettings(previous_);
}

void FakeSettings::WriteLog(int32_t type, int32_t subtype, const QString& text) {
    log.push_back(QStringLiteral("%1,%2:%3").arg(type).arg(subtype).arg(text));
}

void FakeSettings::EnableAll() {
    enabled = {Market::NseEquity, Market::NseFo, Market::NseCurrency, Market::Bse,
               Market::Mcx,       Market::Ncd,   Market::Mcd,         Market::RixFirst,
               Market::RixSecond, Market::Ipo};
}

ReportedErrors::ReportedErrors()
    : previous_(refdata::SetErrorReporter([this](const QString& label, const err::ErrorInfo& info) {
          labels.push_back(label);
          numbers.push_back(info.number);
      })) {}

ReportedErrors::~ReportedErrors() {
    refdata::SetErrorReporter(previous_);
}

QString WriteFile(const std::filesystem::path& folder, const std::string& name,
                  std::string_view text) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    // Binary mode keeps line feeds exactly as given, since the readers split there; truncation
    // drops an earlier file's text.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return QString::fromStdString(file.string());
}

void SetDisplayNames() {
    refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    n.NseEquity = QStringLiteral("NSE CM");
    n.NseFo = QStringLiteral("NSE F&O");
    n.NseCurrency = QStringLiteral("NSE CDS");
    n.BseEquity = QStringLiteral("BSE CM");
    n.Mcx = QStringLiteral("MCX SX");
    n.Ncd = QStringLiteral("NCDEX");
    n.Mcd = QStringLiteral("MCD");
    n.RixFirst = QStringLiteral("Rix SL");
    n.RixSecond = QStringLiteral("Rix DAKA");
}

Generated LoadGenerated(const std::filesystem::path& folder, pelk::gen::Size size) {
    Generated g;
    g.universe = pelk::gen::BuildUniverse(1, size, kSessionDate);
    pelk::gen::WriteMasterFiles(g.universe, folder);
    const pelk::gen::MasterFileNames names = pelk::gen::MasterNames(kSessionDate);
    const auto path = [&](const std::string& name) {
        return QString::fromStdString((folder / name).string());
    };
    using namespace mdlLineReader;
    // A braced list is evaluated left to right, so the files are read in the written order and
    // results[3] is the commodity reader's.
    g.results = {ScripFilesRead(path(names.equity), QStringLiteral("EQ")),
                 ScripFilesRead(path(names.fo), QStringLiteral("FO")),
                 ScripFilesRead(path(names.currency), QStringLiteral("FC")),
                 ScripFilesRead_Commodity(path(names.commodity), QStringLiteral("NC")),
                 IPOFileRead(path(names.ipo))};
    return g;
}

}  // namespace refdatatest
