/*
 * Builds the single set of master tables, fixing which columns of each are hashed for lookup, and
 * adds up the memory they hold.
 */
#include "core/refdata/MasterData.h"

#include "core/refdata/LookupSupport.h"

namespace refdata {

// A column's position in its list is the index number used by the ix constants, so the two must
// change together. The third DerivMaster index hashes only what TokenOfUniqueId returns for the
// unique id. SectorList has no index, so First and Last cannot be used on it.
MasterData::MasterData()
    : NseEquityMaster({{EquityCol::UniqueId}, {EquityCol::Symbol}, {EquityCol::SymbolCode}}),
      BseEquityMaster({{EquityCol::UniqueId}, {EquityCol::Symbol}, {EquityCol::SymbolCode}}),
      RixVeyEquityMaster({{EquityCol::UniqueId}, {EquityCol::Symbol}, {EquityCol::SymbolCode}}),
      DerivMaster(
          {{DerivCol::UniqueId}, {DerivCol::Symbol}, {DerivCol::UniqueId, &TokenOfUniqueId}}),
      OptionMaster({{OptionCol::UniqueId}, {OptionCol::Symbol}}),
      UniqueIdMaster({{UniqueIdCol::UniqueId}, {UniqueIdCol::EquitySymbol}}),
      CommodityMaster({{CommodityCol::UniqueId}, {CommodityCol::Symbol}}),
      InvestorMaster({{InvestorCol::InvestorId}}),
      SettlorMaster({{SettlorCol::InvestorId}}),
      CustodianList({{CustodianCol::CustodianId}, {CustodianCol::CustodianName}}) {}

MasterData& Master() {
    static MasterData data;
    return data;
}

// A buffer attached to several tables is counted once for each.
size_t MasterBytes() {
    const MasterData& m = Master();
    return m.NseEquityMaster.bytes() + m.BseEquityMaster.bytes() + m.RixVeyEquityMaster.bytes() +
           m.DerivMaster.bytes() + m.OptionMaster.bytes() + m.UniqueIdMaster.bytes() +
           m.CommodityMaster.bytes() + m.InvestorMaster.bytes() + m.SettlorMaster.bytes() +
           m.SectorList.bytes() + m.CustodianList.bytes();
}

}  // namespace refdata
