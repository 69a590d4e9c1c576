/*
 * Resolves text keys to contract rows across a chain of table generations, and builds the newest
 * one. A loader adds a row, then files its number under keys in several indexes; a lookup turns
 * the number back into a row. Lookups ask the older generation first, so an existing key keeps its
 * old row.
 */
#include "tables.h"

namespace scripmaster {

std::optional<ProductKey> ProductKeyFromText(std::string_view key) {
    // The order must match ProductKey, because the position is cast to it: "FUTCURMCX" at 2 gives
    // FutCurMcx.
    static constexpr std::array<std::string_view, static_cast<size_t>(ProductKey::kCount)> kKeys = {
        "FUTOPT", "FUTCURNSE", "FUTCURMCX", "FUTCOMNSE", "FUTCOMMCX"};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) {
            return static_cast<ProductKey>(i);
        }
    }
    return std::nullopt;
}

const ContractRow* Tables::Find(Table table, std::string_view key) const {
    if (older_ != nullptr) {
        if (const ContractRow* row = older_->Find(table, key)) {
            return row;
        }
    }
    const uint32_t* at = index(table).Find(key);
    return at == nullptr ? nullptr : &rows_[*at];
}

bool Tables::HasProduct(ProductKey product) const {
    return productDetails_[static_cast<size_t>(product)] != kNone ||
           (older_ != nullptr && older_->HasProduct(product));
}

const ContractRow* Tables::FindByProduct(ProductKey product, bool byContract,
                                         std::string_view key) const {
    // The oldest generation that filed the product answers alone; a key it lacks gives null, even
    // if a later load added it.
    if (older_ != nullptr && older_->HasProduct(product)) {
        return older_->FindByProduct(product, byContract, key);
    }
    const auto& filed = byContract ? productByContract_ : productDetails_;
    const int8_t table = filed[static_cast<size_t>(product)];
    if (table == kNone) {
        return nullptr;
    }
    const uint32_t* at = tables_[static_cast<size_t>(table)].Find(key);
    return at == nullptr ? nullptr : &rows_[*at];
}

uint32_t Tables::AddRow(const InstrumentRecord* record) {
    rows_.emplace_back().record = record;
    return static_cast<uint32_t>(rows_.size() - 1);
}

void Tables::Insert(Table table, std::string_view key, uint32_t row) {
    // Find would return the older row anyway, so the key is not filed again.
    if (older_ != nullptr && older_->Find(table, key) != nullptr) {
        return;
    }
    index(table).Insert(key, row);
}

std::string_view Tables::Keep(std::string key) {
    // Appending to a deque moves no existing string, so views returned earlier stay valid.
    return keys_.emplace_back(std::move(key));
}

void Tables::Keep(std::unique_ptr<InstrumentRecord> record) {
    records_.push_back(std::move(record));
}

void Tables::CopyProduct(ProductKey product, Table details, Table byContract) {
    const auto p = static_cast<size_t>(product);
    if (productDetails_[p] != kNone || (older_ != nullptr && older_->HasProduct(product))) {
        return;
    }
    // Stores a table number, not a copy, so keys inserted into that table later are found too.
    productDetails_[p] = static_cast<int8_t>(details);
    productByContract_[p] = static_cast<int8_t>(byContract);
}

TableStore& Store() {
    static TableStore store;
    return store;
}

}  // namespace scripmaster
