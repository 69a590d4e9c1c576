#pragma once
// The fund catalogue: the scheme ("MF"), NAV, fund ("PMF") and fund exchange ("MFEXH") files
// joined into one line per fund, "KvoMFSCRIPFILES.dat", which the main program reads.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pelk::logingate {

inline constexpr std::string_view kFundCatalogFileName = "KvoMFSCRIPFILES.dat";
inline constexpr size_t kFundColumns = 46;

class FundCatalog {
public:
    using Columns = std::array<std::string, kFundColumns>;  // column n at index n - 1
    using LogFn = std::function<void(std::string_view)>;

    explicit FundCatalog(LogFn log = {}) : log_(std::move(log)) {}

    // Reads the four files of the folder in the order MF, NAV, PMF, MFEXH. A file that cannot
    // be opened is skipped. False when an MF line has more than 30 fields: mutual funds are to be
    // switched off, and the NAV, PMF and MFEXH files are not read.
    bool ReadFundFiles(const std::filesystem::path& folder, std::string_view pmfFile,
                       std::string_view mfFile, std::string_view navFile,
                       std::string_view mfexhFile);
    // Writes one line per fund in key order: the 46 columns, each followed by "|". Replaces an
    // earlier file only once the new one is complete. False when it cannot be written.
    bool WriteFundCatalogFile(const std::filesystem::path& file) const;
    void Clear();

    const std::map<std::string, Columns>& Funds() const { return fundRecords_; }
    size_t SchemeCount() const { return schemeRecords_.size(); }

private:
    void Log(std::string_view text) const {
        if (log_) {
            log_(text);
        }
    }

    LogFn log_;
    std::map<std::string, Columns> schemeRecords_;  // by scheme code
    std::map<std::string, Columns> fundRecords_;    // by scheme code and exchange code
};

}  // namespace pelk::logingate
