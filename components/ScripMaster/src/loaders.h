#pragma once
// The five master-file loaders. Each reads one file of the data folder into instrument records
// (handed to the collection) and the lookup tables of the generation being built.

#include <string>
#include <string_view>

#include "tables.h"

namespace scripmaster {

struct MasterNames {
    std::string equity, fo, ipo, currency, commodity;
};

void CollectInstrumentDetailsForEquity(Tables& tables, std::string_view path);
void CollectInstrumentDetailsForFO(Tables& tables, std::string_view path);
void CollectInstrumentDetailsForIPO(Tables& tables, std::string_view path);
void CollectInstrumentDetailsForCurrency(Tables& tables, std::string_view path);
void CollectInstrumentDetailsForCommodity(Tables& tables, std::string_view path);

// Loads the five files (folder followed directly by each name, as the settings give them) into
// a new generation on top of the current one and publishes it.
void LoadMasters(const std::string& folder, const MasterNames& names);

// Empties every lookup table.
void ResetTables();

}  // namespace scripmaster
