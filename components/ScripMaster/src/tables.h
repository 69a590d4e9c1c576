#pragma once
// The lookup tables filled by the master loaders. A load builds one new generation and swaps it
// in, so lookups on other threads keep reading the tables they started with. A load onto tables
// that were not emptied chains the new generation behind the old one: the old keys keep their
// values, as when inserts never replace.

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instrument.h"
#include "text_index.h"

namespace scripmaster {

// The contract details of one accepted line. The texts shared with the line's instrument record
// are read from it, cut to the details' own widths.
struct ContractRow {
    const InstrumentRecord* record = nullptr;
    FixedText<13> TradingCode;
    std::array<int32_t, 4> NumDemValues{};
    char OrderType = '\0';
    FixedText<13> SpreadBuyUnique;
    FixedText<13> SpreadSellUnique;

    int32_t StrikePrice() const { return record->StrikePrice; }
    std::string_view Series() const { return record->Series.view(); }
    int32_t InstrumentClass() const { return record->InstrumentClass; }
    std::string_view ProductCode() const { return record->ProductCode.view(); }
    std::string_view ExpiryMonth() const { return record->ExpiryMonth.view().substr(0, 11); }
    std::string_view Symbol() const { return record->Symbol.view(); }
    std::string_view ContractName() const { return record->ContractName.view().substr(0, 45); }
    std::string_view ExpiryDate() const { return record->ExpiryDate.view(); }
    std::string_view UniqueSymbol() const { return record->UniqueSymbol.view(); }
};

enum class Table : uint8_t {
    DetailsByUnique,
    NseUniqueBySymbol,
    NseUniqueByTradingCode,
    NseUniqueBySymbolSeries,
    NseUniqueBySymbolBoard,
    NseUniqueBySymbolSeriesBoard,
    NseBoardByUnique,
    BseUniqueBySymbol,
    BseUniqueByTradingCode,
    BseUniqueBySymbolSeries,
    FoUniqueByContract,
    FoDetailsByUnique,
    NseCurUniqueByContract,
    NseCurDetailsByUnique,
    McxCurUniqueByContract,
    McxCurDetailsByUnique,
    NcdComUniqueByContract,
    NcdComDetailsByUnique,
    McdComUniqueByContract,
    McdComDetailsByUnique,
    kCount,
};

// The keys of `DetailsByProduct` and `UniqueByProductContract`.
enum class ProductKey : uint8_t { FutOpt, FutCurNse, FutCurMcx, FutComNse, FutComMcx, kCount };
std::optional<ProductKey> ProductKeyFromText(std::string_view key);

class Tables {
public:
    explicit Tables(std::shared_ptr<const Tables> older = nullptr) : older_(std::move(older)) {}

    // The row of the key, looked up in the oldest generation first.
    const ContractRow* Find(Table table, std::string_view key) const;
    // `DetailsByProduct` (details) or `UniqueByProductContract` (by contract name) of a product.
    const ContractRow* FindByProduct(ProductKey product, bool byContract,
                                     std::string_view key) const;

    // Building, on the loading thread before the generation is published.
    uint32_t AddRow(const InstrumentRecord* record);
    ContractRow& Row(uint32_t row) { return rows_[row]; }
    void Insert(Table table, std::string_view key, uint32_t row);
    // Keeps a composed key for the life of the generation.
    std::string_view Keep(std::string key);
    // A record that the collection did not take (its key was there): the rows refer to it.
    void Keep(std::unique_ptr<InstrumentRecord> record);
    // Files the product-keyed copies of two tables, unless an older generation has them.
    void CopyProduct(ProductKey product, Table details, Table byContract);
    void Reserve(Table table, size_t more) { index(table).Reserve(index(table).size() + more); }

    size_t RowCount() const { return rows_.size(); }

private:
    TextIndex& index(Table t) { return tables_[static_cast<size_t>(t)]; }
    const TextIndex& index(Table t) const { return tables_[static_cast<size_t>(t)]; }
    bool HasProduct(ProductKey product) const;

    std::shared_ptr<const Tables> older_;
    std::deque<ContractRow> rows_;
    std::deque<std::string> keys_;
    std::vector<std::unique_ptr<InstrumentRecord>> records_;
    std::array<TextIndex, static_cast<size_t>(Table::kCount)> tables_;
    static constexpr int8_t kNone = -1;
    std::array<int8_t, static_cast<size_t>(ProductKey::kCount)> productDetails_{kNone, kNone, kNone,
                                                                                kNone, kNone};
    std::array<int8_t, static_cast<size_t>(ProductKey::kCount)> productByContract_{
        kNone, kNone, kNone, kNone, kNone};
};

// The published generation. Lookups take a snapshot; loads and resets swap it.
class TableStore {
public:
    std::shared_ptr<const Tables> Current() const {
        return current_.load(std::memory_order_acquire);
    }
    void Publish(std::shared_ptr<const Tables> tables) {
        current_.store(std::move(tables), std::memory_order_release);
    }
    void Reset() { Publish(nullptr); }

private:
    std::atomic<std::shared_ptr<const Tables>> current_;
};

TableStore& Store();

}  // namespace scripmaster
