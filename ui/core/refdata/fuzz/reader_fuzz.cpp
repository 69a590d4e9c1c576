// Every master-file reader, then the lookups, over arbitrary file contents: nothing may crash,
// hang or read outside the file, whatever the lines hold.
#include <unistd.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/refdata/Report.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"

namespace {

// Opens the gates that settings put before the lookups: each market is enabled, the edition is 4,
// and log lines are dropped.
class AllMarkets final : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 4; }
    QString SettlorFileName() override { return QStringLiteral("SETTLOR.dat"); }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}
};

// The first call also installs the settings and the reporter, so it must come before any reader
// runs; later calls only return the path. The settings object is static because the installed
// pointer must outlive this function. The process id in the name keeps fuzzers running side by
// side off each other's file.
const QString& FilePath() {
    static const QString path = [] {
        static AllMarkets settings;
        refdata::InstallSettings(&settings);
        // This reporter does nothing but is not empty; an empty function would bring back a log
        // line for each error.
        refdata::SetErrorReporter([](const QString&, const err::ErrorInfo&) {});
        return QString::fromStdString((std::filesystem::temp_directory_path() /
                                       ("refdata-fuzz-" + std::to_string(getpid()) + ".dat"))
                                          .string());
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString& path = FilePath();
    {
        // The inner block closes the stream, and so flushes it, before a reader opens the file.
        // Truncating removes what a longer earlier input left behind.
        std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using namespace mdlLineReader;
    // The process serves many inputs in turn, so the counters are reset before each round of
    // reads.
    ResetMasterCounters();
    // The same bytes go to each reader in turn, whatever format it expects.
    ScripFilesRead(path, QStringLiteral("EQ"));
    ScripFilesRead(path, QStringLiteral("FO"));
    ScripFilesRead(path, QStringLiteral("FC"));
    ScripFilesRead_Commodity(path, QStringLiteral("NC"));
    MasterInvestorFileRead(path);
    MasterInvSettlerFileRead(path);
    IPOFileRead(path);
    FileRead(path);
    SectorFileRead(path);
    CustodianFileRead(path);
    // A key taken from the input itself, so that lookups can find rows.
    const QString key = QString::fromLatin1(reinterpret_cast<const char*>(data),
                                            static_cast<qsizetype>(std::min<size_t>(size, 24)))
                            .section(QLatin1Char('|'), 0, 0);
    // Three keys are tried: the input's own, a fixed one and the empty text. The first is cut from
    // at most 24 bytes at the first "|", so "12-5|ABC" gives "12-5".
    for (const QString& k : {key, QStringLiteral("2-1"), QString()}) {
        GetSymbolByUniqueID(k);
        GetExchangeByUniqueID(k);
        GetScripRating(k);
        GetLotSize(k, QStringLiteral("NSE"), QStringLiteral("OP"));
        GetTickSize(k, QStringLiteral("Rix"), QStringLiteral("EQUITY"));
        GetUniqueIDByExchange(k, QStringLiteral("Rix"), QStringLiteral("ES"), {});
        GetSpreadSymbol(k);
        GetUniqueNameUcc(k, {}, QStringLiteral("OPTCUR"));
        mdlGenericCodes::getSectID(k);
        mdlGenericCodes::GetCustodianName(k);
        mdlGenericCodes::CheckSymbolValidation(k, {}, QStringLiteral("EQUITY"));
        mdlGenericCodes::SymbolLookAhead(QStringLiteral("RixEQUITY"), k, {}, 1);
        // The lookups above stand outside the try, so an exception from them ends the run as a
        // finding. Inside it, the first VbError skips the remaining calls for this key.
        try {
            GetExpiryDate(k, QStringLiteral("FUTIDX"));
            GetLotSize(k, QStringLiteral("NCD"), QStringLiteral("FX"));
            mdlGenericCodes::GetSectorDescription(k);
        } catch (const err::VbError&) {
            // These pass their failures to the calling window.
        }
    }
    return 0;
}
