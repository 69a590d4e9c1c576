#pragma once
// A row array handed to a cache's batch call: the platform array of the rows, whose string
// fields the cache allocates and the array owns. Clearing the rows or releasing the array frees
// every string of every row; an index outside the rows is error 9.

#include <cstdint>

#include "core/vb/VbError.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"

namespace mdlMain {

// The string fields of a row record.
template <typename Row>
struct RowStrings;

template <>
struct RowStrings<pelk::records::OrderRowRec> {
    using R = pelk::records::OrderRowRec;
    static constexpr char16_t* R::*kFields[] = {
        &R::OrderRef, &R::InvestorId, &R::Symbol,    &R::ExchangeOrderNo, &R::Timestamp,
        &R::Series,   &R::Settlor,    &R::BoardCode, &R::ReferenceId};
};

template <>
struct RowStrings<pelk::records::TradeRowRec> {
    using R = pelk::records::TradeRowRec;
    static constexpr char16_t* R::*kFields[] = {
        &R::ReferenceNo,     &R::ClientId,        &R::Symbol,     &R::TradeNo,      &R::OrderNo,
        &R::ExchangeOrderNo, &R::ExchangeTradeNo, &R::Series,     &R::UniqueSymbol, &R::Settlor,
        &R::ContractorId,    &R::ProductKey,      &R::ShortSellId};
};

// Forgets the row's string references without freeing them (a copy of a row).
template <typename Row>
void ClearStrings(Row& row) {
    for (char16_t* Row::*field : RowStrings<Row>::kFields) {
        row.*field = nullptr;
    }
}

template <typename Row>
void FreeStrings(Row& row) {
    for (char16_t* Row::*field : RowStrings<Row>::kFields) {
        platform::SysFreeString(row.*field);
        row.*field = nullptr;
    }
}

template <typename Row>
class SafeArrayOwner {
public:
    SafeArrayOwner() = default;
    ~SafeArrayOwner() { Erase(); }
    SafeArrayOwner(const SafeArrayOwner&) = delete;
    SafeArrayOwner& operator=(const SafeArrayOwner&) = delete;

    // A new array of `count` empty rows (the old one is released).
    void ReDim(int32_t count) {
        Erase();
        if (count < 0) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        array_ = platform::SafeArrayCreate(sizeof(Row), static_cast<uint32_t>(count));
        if (array_ == nullptr) {
            err::Raise(err::kOutOfMemory);
        }
    }
    // Frees the rows' strings and empties the rows; the array keeps its size.
    void ClearRows() {
        for (uint32_t i = 0; array_ != nullptr && i < array_->count; ++i) {
            FreeStrings(Rows()[i]);
            Rows()[i] = Row{};
        }
    }
    // Frees the rows' strings and the array.
    void Erase() {
        ClearRows();
        platform::SafeArrayDestroy(array_);
        array_ = nullptr;
    }

    platform::SafeArray& array() {
        if (array_ == nullptr) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        return *array_;
    }
    int32_t Count() const { return array_ != nullptr ? static_cast<int32_t>(array_->count) : 0; }
    Row& operator()(int32_t index) {
        if (index < 0 || index >= Count()) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        return Rows()[index];
    }

private:
    Row* Rows() { return static_cast<Row*>(array_->data); }

    platform::SafeArray* array_ = nullptr;
};

}  // namespace mdlMain
