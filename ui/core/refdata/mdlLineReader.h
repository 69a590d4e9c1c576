#pragma once
// The master-file readers of the main program and the lookups over the tables they fill.
//
// Every master file is read whole and split at line feeds; line 0 is a header and the piece
// after the last line feed is never read. Fields are split at "|" and trimmed, and the last
// field of a line that does not end in "|" carries the splitter's end-of-text character, which
// the readers remove where their files need it. A line shorter than its file's minimum ends
// the read with the result 11 (the after-log-on sequence reports the file as corrupted).
//
// The lookups answer from the in-memory tables only, asking the settings for the enabled
// markets at every call. A lookup never matches a row that no line filled.

#include <QString>

#include <cstdint>

#include "core/refdata/MasterData.h"

namespace mdlLineReader {

// The result of a reader whose file has a line shorter than the file's minimum.
constexpr int32_t kFileCorrupted = 11;

// The full name of a master file: the data folder followed by the name the settings or the
// server give. Empty when the name is not a plain file name (a separator, "..", a drive, a
// control character): the caller then treats the file as missing.
QString MasterFilePath(const QString& dataFolder, const QString& fileName);

// Readers. Kind "EQ" (equity file), "FO" (F&O file), "FC" (currency file); another kind reads
// and sizes the tables but fills nothing. The fixed order EQ, FO, FC matters: the currency
// contracts follow the F&O futures in DerivMaster, and the F&O rows of UniqueIdMaster follow the
// equity rows.
int32_t ScripFilesRead(const QString& path, const QString& kind);
int32_t ScripFilesRead_Commodity(const QString& path, const QString& kind);
int32_t MasterInvestorFileRead(const QString& path);
int32_t MasterInvSettlerFileRead(const QString& path);  // always 0
int32_t IPOFileRead(const QString& path);               // 0 (empty) or 11
int32_t FileRead(const QString& path);                  // the fund-scheme file; always 0
int32_t SectorFileRead(const QString& path);            // always 0
int32_t CustodianFileRead(const QString& path);         // 0 or 11

// The fixed name of the fund-scheme file in the data folder.
inline const QString kFundSchemeFileName = QStringLiteral("KvoMFScripFiles.dat");

// The log-off clean-up: the counters back to 0 and every master table emptied, so that a new
// log-on finds none of the previous session's rows.
void ResetMasterCounters();

// Tables and program-wide values (read-only for the windows).
inline const refdata::EquityTable& NseEquityMaster() {
    return refdata::Master().NseEquityMaster;
}
inline const refdata::EquityTable& BseEquityMaster() {
    return refdata::Master().BseEquityMaster;
}
inline const refdata::EquityTable& RixVeyEquityMaster() {
    return refdata::Master().RixVeyEquityMaster;
}
inline const refdata::DerivTable& DerivMaster() {
    return refdata::Master().DerivMaster;
}
inline const refdata::OptionTable& OptionMaster() {
    return refdata::Master().OptionMaster;
}
inline const refdata::UniqueIdTable& UniqueIdMaster() {
    return refdata::Master().UniqueIdMaster;
}
inline const refdata::CommodityTable& CommodityMaster() {
    return refdata::Master().CommodityMaster;
}
inline const refdata::InvestorTable& InvestorMaster() {
    return refdata::Master().InvestorMaster;
}
inline const refdata::SettlorTable& SettlorMaster() {
    return refdata::Master().SettlorMaster;
}
inline const refdata::SectorListTable& SectorList() {
    return refdata::Master().SectorList;
}
inline const refdata::CustodianTable& CustodianList() {
    return refdata::Master().CustodianList;
}
inline bool& NseMatchFlag() {
    return refdata::Master().NseMatchFlag;
}
inline bool& UccNameFlag() {
    return refdata::Master().UccNameFlag;
}
inline const vb::Array<QString>& MFExchangeList() {
    return refdata::Master().MFExchangeList;
}

// The investor-mode user-name response adds one row: InvestorId, InvestorName, InvestorFlag
// and RowSource, and the client code in the column chosen for the market (none: no code).
// Returns the new row's number.
int AppendInvestorRow(const QString& investorId, const QString& investorName,
                      const QString& investorFlag, const QString& rowSource,
                      refdata::InvestorCol uccColumn = refdata::InvestorCol::Count,
                      const QString& uccCode = {});

// Instrument lookups. The empty text is the "not found" result.
QString GetUniqueIDByExchange(const QString& symbol, const QString& exchangeCode,
                              const QString& instrumentCode, const QString& series);
QString GetSymbolByUniqueID(const QString& uniqueId);
QString GetExchangeByUniqueID(const QString& uniqueId);
// The face value an equity master line gives the instrument; empty when it gives none.
QString GetFaceValueByUniqueID(const QString& uniqueId);
QString GetSeriesByUniqueID(const QString& uniqueId);
QString GetBoardByUniqueID(const QString& uniqueId, const QString& displayName);
bool IsUniqueIDSegmentEnabled(const QString& uniqueId);
QString GetScripDisplayName(const QString& symbolCode);
// The order symbol of an equity by its unique symbol, as GetScripDisplayName gives it by code.
QString GetDisplaySymbol(const QString& uniqueId);
// "NR" when the second Rix market lists the unique symbol on its normal board, else "SP";
// nothing without that market.
QString GetRixBoard(const QString& uniqueId);
// By symbol code: "NR" when a row of the second Rix market holds the code on its normal board,
// else "SP" (a code no row holds included) while the table has rows; nothing without that market.
QString GetRixBoardOfSymbolCode(const QString& symbolCode);
// A symbol code with "/" is cut before its first "/", and the caller's variable receives the
// shortened text. boardFilter is the runtime's 16-bit Boolean (non-zero: true).
QString GetUniqueIDBySymbol(QString& symbolCode, int16_t boardFilter);
QString GetInstrumentCode(const QString& symbolOrContract);
int16_t GetInstrumentTypeNo(const QString& symbol);
QString GetSymbolCode(const QString& equitySymbol);
QString GetEquityUniqueID(const QString& symbol, const QString& exchangeCode,
                          const QString& instrumentCode);
QString GetInstrumentUniqueID(const QString& symbol, const QString& exchangeCode,
                              const QString& instrumentCode, const QString& series,
                              const QString& board);
QString GetRixUniqueSymbol(const QString& symbol, const QString& exchangeCode,
                           const QString& instrumentCode, const QString& series,
                           const QString& boardCode);

// Lot, tick, expiry, rating and spread lookups. Kind "EQUITY", "FX" or "OP".
// The kind of a product as the product lists name it ("EQUITY", "FUTCUR", "OPTSTK", ...);
// empty for any other text.
QString KindOfProduct(const QString& product);
int32_t GetLotSize(const QString& symbol, const QString& displayName, const QString& kind,
                   const QString& boardCode = {});
// With a board code, a Rix equity's tick is that board's, and its bare symbol names it in every
// edition (the first Rix market's lists give no group).
double GetTickSize(const QString& symbol, const QString& displayName, const QString& kind,
                   const QString& boardCode = {});
// The kind the contract lookups take for a product name ("FUTCUR", "OPTSTK", ...): "FX" for
// a future, "OP" for an option; any other name as it is.
QString LookupKindOfProduct(const QString& product);
QString GetExpiryDate(const QString& uniqueId, const QString& instrumentType);
QString GetScripRating(const QString& uniqueId);
// Selector 1 DerivMaster, 0 CommodityMaster; the row number or -1.
int32_t GetContractIndex(const QString& symbol, int16_t selector, const QString& exchangeCode);
int32_t GetCommodityIndex(const QString& symbol, const QString& exchangeCode);
QString GetSpreadContract(const QString& contractName);
QString GetSpreadSymbol(const QString& legTokens);

// Investor master lookups.
QString GetUniqueNameUcc(const QString& investorId, const QString& displayName,
                         const QString& instrumentType);
QString GetInvestorName(const QString& investorId);
QString GetInvestorFlag(const QString& investorId);
QString GetOfficeId();
QString GetHeaderUserId5();
QString GetHeaderUserId6();
QString GetHeaderUserId7();

}  // namespace mdlLineReader
