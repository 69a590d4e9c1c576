/*
 * Keeps a fund order as two arrays, integers and optional texts, reached by the byte offsets of
 * the wire record. The setters and getters turn an offset into an array index, and ToWire lays
 * both arrays out as one bus record with freshly allocated strings. New orders and modifications
 * each have their own static record, so filling one leaves the other alone.
 */
#include "funds/FundOrderRecord.h"

#include <cstddef>
#include <cstring>

namespace funds {
namespace {

namespace rec = pelk::records;

bool IntSlot(int offset) {
    return offset >= 0 && offset < FundOrderRecord::kIntSlots * 4 && offset % 4 == 0;
}

// Offset 100 gives index 0, offset 148 gives 12 and offset 504 gives 101, the last. Callers test
// TextSlot first, since a lower offset would wrap to a huge index.
size_t TextIndex(int offset) {
    return static_cast<size_t>((offset - FundOrderRecord::kFirstText) / 4);
}

bool TextSlot(int offset) {
    return offset >= FundOrderRecord::kFirstText && offset <= 504 && offset % 4 == 0;
}

// The slots the clear action leaves alone.
constexpr int kKeptTexts[] = {100, 160, 164, 168, 232, 236, 272, 476, 496, 500};

}  // namespace

// A bad offset reads as 0, the same as a stored zero.
int32_t FundOrderRecord::Int(int offset) const {
    return IntSlot(offset) ? ints_[static_cast<size_t>(offset / 4)] : 0;
}

void FundOrderRecord::SetInt(int offset, int32_t value) {
    if (IntSlot(offset)) {
        ints_[static_cast<size_t>(offset / 4)] = value;
    }
}

std::optional<QString> FundOrderRecord::Text(int offset) const {
    return TextSlot(offset) ? texts_[TextIndex(offset)] : std::nullopt;
}

void FundOrderRecord::SetText(int offset, const QString& value) {
    if (TextSlot(offset)) {
        texts_[TextIndex(offset)] = value;
    }
}

void FundOrderRecord::Zero() {
    ints_.fill(0);
    texts_.fill(std::nullopt);
}

// Integers not named here, such as Side, keep their values. Cleared texts become empty strings,
// not unassigned ones, so Text returns a value for them afterwards.
void FundOrderRecord::Reset() {
    SetInt(slot::PaymentMode, 6);
    SetInt(slot::HoldingMode, 3);
    for (int offset : {slot::TransactDate, slot::TransactTime, slot::InvestmentDay,
                       slot::EnrolStartDate, slot::EnrolEndDate}) {
        SetInt(offset, 0);
    }
    for (int offset = kFirstText; offset <= 504; offset += 4) {
        bool kept = false;
        for (int k : kKeptTexts) {
            kept = kept || k == offset;
        }
        if (!kept) {
            SetText(offset, QString());
        }
    }
    // These defaults must follow the loop, which empties their slots too.
    SetText(slot::Nationality, QStringLiteral("INDIAN"));
    SetText(slot::TransferAmount, QStringLiteral("0"));
    SetText(slot::AllUnitsFlag, QStringLiteral("N"));
}

std::unique_ptr<FundOrderRecord::Wire> FundOrderRecord::ToWire() const {
    auto wire = std::make_unique<Wire>();
    auto* bytes = reinterpret_cast<unsigned char*>(&wire->rec);
    std::memcpy(bytes + offsetof(rec::FundOrderEntryRec, Exchange), ints_.data(),
                sizeof(int32_t) * ints_.size());
    auto* refs = reinterpret_cast<char16_t**>(bytes + offsetof(rec::FundOrderEntryRec, Series));
    for (size_t i = 0; i < texts_.size(); ++i) {
        if (!texts_[i]) {
            refs[i] = nullptr;
            continue;
        }
        const QString& t = *texts_[i];
        wire->storage_[i] = platform::Bstr::Adopt(platform::SysAllocStringLen(
            reinterpret_cast<const char16_t*>(t.utf16()), static_cast<uint32_t>(t.size())));
        // The record borrows this pointer from storage_, so a copy of rec alone dangles once the
        // Wire is destroyed.
        refs[i] = wire->storage_[i].get();
    }
    return wire;
}

FundOrderRecord& OrderRecord() {
    static FundOrderRecord record;
    return record;
}

FundOrderRecord& ModificationRecord() {
    static FundOrderRecord record;
    return record;
}

// Reading stops at the first character that does not fit: "1,000" gives 1, "1.2.3" gives 1.2, and
// a lone "-" gives 0.
double NumericValue(const QString& text) {
    QString number;
    bool point = false;
    const QString t = text.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            number += c;
        } else if (c == u'.' && !point) {
            point = true;
            number += c;
        } else if ((c == u'-' || c == u'+') && i == 0) {
            number += c;
        } else {
            break;
        }
    }
    return number.toDouble();
}

QString UnitsText(const QString& typed) {
    return QString::number(NumericValue(typed) * 10000.0, 'g', 17);
}

}  // namespace funds
