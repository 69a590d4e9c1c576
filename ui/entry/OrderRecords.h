#pragma once
// The order requests of the entry windows as they leave the program: the add and modify records
// with the texts their references point to, held until the next fill, and the investor books'
// old-order record. A record is zeroed and every field written on each fill.

#include <QString>

#include <array>
#include <cstdint>
#include <string>

#include "pelk/records/orders.h"

namespace entry {

// A record and the UTF-16 texts its references point to.
template <typename Record, size_t Texts>
struct TextRecord {
    Record rec{};
    std::array<std::u16string, Texts> texts;

    TextRecord() { Point(); }
    TextRecord(const TextRecord& other) : rec(other.rec), texts(other.texts) { Point(); }
    TextRecord& operator=(const TextRecord& other) {
        rec = other.rec;
        texts = other.texts;
        Point();
        return *this;
    }
    ~TextRecord() = default;

    void Clear() {
        rec = Record{};
        for (auto& t : texts) {
            t.clear();
        }
        Point();
    }
    void SetText(size_t index, const QString& text) {
        texts[index] = text.toStdU16String();
        Point();
    }
    QString Text(size_t index) const { return QString::fromStdU16String(texts[index]); }
    // The references follow the strings after a copy or a change.
    void Point();
};

template <>
inline void TextRecord<pelk::records::OrderAddRec, 4>::Point() {
    rec.InvestorId = texts[0].data();
    rec.Symbol = texts[1].data();
    rec.SettlorOrClass = texts[2].data();
    rec.ShortSellRef = texts[3].data();
}
template <>
inline void TextRecord<pelk::records::OrderModifyRec, 5>::Point() {
    rec.OrderTimestamp = texts[0].data();
    rec.ReferenceId = texts[1].data();
    rec.OrderRef = texts[2].data();
    rec.InvestorId = texts[3].data();
    rec.Symbol = texts[4].data();
}
template <>
inline void TextRecord<pelk::records::InvestorOrderRec, 8>::Point() {
    rec.rec_OrderTime = texts[0].data();
    rec.rec_OrderRefNo = texts[1].data();
    rec.rec_ExchRefNo = texts[2].data();
    rec.rec_Text112 = texts[3].data();
    rec.rec_ReferenceId = texts[4].data();
    rec.rec_InvestorId = texts[5].data();
    rec.rec_Symbol = texts[6].data();
    rec.rec_Settlor = texts[7].data();
}

// Add record: InvestorId, Symbol, SettlorOrClass, ShortSellRef.
struct AddRecord : TextRecord<pelk::records::OrderAddRec, 4> {
    enum Field : size_t { Investor, Symbol, Settlor, ShortSell };
};
// Modify record: OrderTimestamp, ReferenceId, OrderRef, InvestorId, Symbol.
struct ModifyRecord : TextRecord<pelk::records::OrderModifyRec, 5> {
    enum Field : size_t { Timestamp, Reference, OrderRef, Investor, Symbol };
};
// The investor books' old-order record: its eight texts at +100 .. +128.
struct InvestorRecord : TextRecord<pelk::records::InvestorOrderRec, 8> {
    enum Field : size_t { Time, OrderRef, ExchRef, Text112, Reference, Investor, Symbol, Settlor };
};

// Why the record cannot go out: a text longer than the server field it goes into, named with
// its room; empty when every text fits.
QString TooLong(const AddRecord& record);
QString TooLong(const ModifyRecord& record);

struct OrderRecords {
    AddRecord add;
    ModifyRecord modify;
};

// The order of an investor book being modified; filled by the investor books before they open
// the ticket in mode "INVORDBOOK", sent first by the ticket's modification.
InvestorRecord& InvestorOrderToModify();

// The symbol the equity masters know for what the symbol box shows: "ABC (EQ)" is "ABC".
QString MasterEquitySymbol(const QString& shown);
// The market's minimum disclosed share (percent) of an order, by exchange display name and
// instrument type; 0 until the system information brought it.
int32_t MinDisclosedPercent(const QString& exchange, const QString& type);

// What the ticket last sent and may have to send again, confirmed, after the price question:
// the codes in sending order and copies of the records.
struct SentOrder {
    bool modify = false;
    QString code;          // "EQORADRQ", "DRORADRQ", "EQORMORQ", "DRORMORQ"
    QString investorCode;  // the old-order record's code sent first; empty when none
    QString message;       // the message line written for it
    AddRecord add;
    ModifyRecord modifyRec;
    InvestorRecord investor;
};

}  // namespace entry
