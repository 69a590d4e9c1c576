#pragma once
// The master tables of the main program, filled from the master files after log-on and only
// read afterwards, with the readers' counters and the program-wide values read from the
// investor file. Main thread only.
//
// Windows read further columns of a row found by a lookup (GetContractIndex, GetCommodityIndex)
// through Get(row, column), which raises error 9 outside the table's rows.

#include <QString>

#include <cstdint>
#include <unordered_map>

#include "core/refdata/MasterTable.h"
#include "core/vb/VbArray.h"

namespace refdata {

enum class EquityCol {
    ExchangeCode,
    SecurityName,
    UniqueId,
    Symbol,
    SymbolCode,
    Series,          // series on NSE, group on BSE and the Rix markets
    InstrumentCode,  // "ES" on NSE and BSE
    LotSize,
    TickSize,
    SectorCode,  // Rix markets
    BoardCode,   // Rix markets
    MarketPE,    // second Rix market
    FaceValue,   // where the line carries it
    Count
};

enum class DerivCol {
    ExchangeCode,
    SecurityName,
    UniqueId,
    Symbol,
    LotSize,
    InstrumentCode,
    ExpiryDate,
    ValueNum1,
    ValueDen1,
    ValueNum2,
    ValueDen2,
    SpreadLeg1,
    SpreadLeg2,
    TickSize,
    Count
};

enum class OptionCol {
    ExchangeCode,
    SecurityName,
    UniqueId,
    Symbol,
    LotSize,
    ExpiryDate,
    TickSize,
    Count
};

enum class UniqueIdCol { UniqueId, SymbolCode, EquitySymbol, Series, Rating, Count };

enum class CommodityCol {
    ExchangeCode,
    SecurityName,
    UniqueId,
    Symbol,
    LotSize,
    InstrumentCode,
    ExpiryDate,
    ValueNum1,
    ValueDen1,
    ValueNum2,
    ValueDen2,
    PriceUnit,
    QuantityUnit,
    PriceStep,
    ValueMultiplier,
    Count
};

enum class InvestorCol {
    InvestorId,
    InvestorName,
    InvestorFlag,
    UccCode4,
    UccCode5,
    UccCode4Alt,
    UccCode6,
    UccCode7,
    UccCode8,
    UccCode11,
    UccCode12,
    RowSource,  // "F" read from the file, "Q" from a user-name response
    Count
};

enum class SettlorCol { InvestorId, ExchangeCode, InstrumentGroup, SettlorCode, Count };
enum class SectorListCol { SectorName, SectorKey, Count };
enum class CustodianCol { CustodianId, CustodianName, Count };

using EquityTable = MasterTable<EquityCol>;
using DerivTable = MasterTable<DerivCol>;
using OptionTable = MasterTable<OptionCol>;
using UniqueIdTable = MasterTable<UniqueIdCol>;
using CommodityTable = MasterTable<CommodityCol>;
using InvestorTable = MasterTable<InvestorCol>;
using SettlorTable = MasterTable<SettlorCol>;
using SectorListTable = MasterTable<SectorListCol>;
using CustodianTable = MasterTable<CustodianCol>;

// Index numbers of the tables' indexes.
namespace ix {
// Equity tables.
constexpr size_t kEqUniqueId = 0, kEqSymbol = 1, kEqSymbolCode = 2;
// DerivMaster: the token is the part of the unique id after its first "-".
constexpr size_t kDerivUniqueId = 0, kDerivSymbol = 1, kDerivToken = 2;
constexpr size_t kOptUniqueId = 0, kOptSymbol = 1;
constexpr size_t kUidUniqueId = 0, kUidEquitySymbol = 1;
constexpr size_t kComUniqueId = 0, kComSymbol = 1;
constexpr size_t kInvId = 0;
constexpr size_t kSetInvestorId = 0;
constexpr size_t kCustId = 0, kCustName = 1;
}  // namespace ix

struct MasterData {
    MasterData();

    EquityTable NseEquityMaster;
    EquityTable BseEquityMaster;
    EquityTable RixVeyEquityMaster;  // the rows of both Rix markets
    DerivTable DerivMaster;          // NSE and MCX futures, then the currency contracts
    OptionTable OptionMaster;
    UniqueIdTable UniqueIdMaster;
    CommodityTable CommodityMaster;
    InvestorTable InvestorMaster;
    SettlorTable SettlorMaster;
    SectorListTable SectorList;
    CustodianTable CustodianList;

    // The readers' counters (whole numbers, start at 0).
    int64_t MasterLineTotal = 0;
    int64_t CommodityLineTotal = 0;
    int32_t DerivNextRow = 0;
    int32_t UniqueNextRow = 0;

    // Values of the investor file's header.
    QString OfficeId;
    QString OfficeIdCopy;  // read by the back-office investor search page only
    QString HeaderUserId5;
    QString HeaderUserId6;
    QString HeaderUserId7;
    QString HeaderUserId8;
    QString HeaderUserId9;
    QString HeaderUserId10;
    QString HeaderUserId11;

    // Set by GetScripDisplayName, GetDisplaySymbol, GetRixBoard and GetRixBoardOfSymbolCode, read
    // by the statement window.
    bool NseMatchFlag = false;
    // Written by GetUniqueNameUcc when the chosen client code is empty.
    bool UccNameFlag = false;

    // The fund windows fill their exchange choices from it.
    vb::Array<QString> MFExchangeList;

    // The SectorList entries the sector lookups walk (1 to the last but one, not empty), by
    // the numeric value of their trimmed id: the first entry of each value, and the first entry
    // whose id is not a number (comparing with it is a type mismatch).
    std::unordered_map<double, int> SectorRowById;
    int SectorFirstBadId = -1;
};

// The program's master data.
MasterData& Master();

// The bytes the master tables hold (their rows, file buffers and indexes).
size_t MasterBytes();

}  // namespace refdata
