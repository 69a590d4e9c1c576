// The order-entry defaults file OEDflts.cfg and the loader of the defaults record.

#include <QFile>

#include <array>
#include <optional>

#include "core/forms/WindowCalls.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/MessageCalls.h"
#include "shell/modules/OrderEntry.h"

namespace mdlMain {
namespace {

using refdata::Market;

// Line 1 holds 28 fields (the defaults dialog) or 22 (the quantity-shortcut dialog); the
// loader reads the first 22.
constexpr int kLoadedFields = 22;

// The numeric fields of line 1 and where they go.
struct NumericField {
    int index;
    int32_t OrderEntryDefaultsRecord::*field;
};
constexpr NumericField kNumericFields[] = {
    {4, &OrderEntryDefaultsRecord::IncrementQty},
    {5, &OrderEntryDefaultsRecord::EquityOrderQty},
    {6, &OrderEntryDefaultsRecord::OrderPreview},
    {7, &OrderEntryDefaultsRecord::RetainAccountCode},
    {8, &OrderEntryDefaultsRecord::RetainOfficeId},
    {9, &OrderEntryDefaultsRecord::SplitBook},
    {10, &OrderEntryDefaultsRecord::BuySellColour},
    {11, &OrderEntryDefaultsRecord::RetainSymbol},
    {12, &OrderEntryDefaultsRecord::AlertPopups},
    {14, &OrderEntryDefaultsRecord::LockMinutes},
    {16, &OrderEntryDefaultsRecord::MarginSummary},
    {17, &OrderEntryDefaultsRecord::DepthSplit},
    {18, &OrderEntryDefaultsRecord::ClassicIndexView},
    {19, &OrderEntryDefaultsRecord::RetainEquityQty},
    {20, &OrderEntryDefaultsRecord::DerivativeLots},
    {21, &OrderEntryDefaultsRecord::SettlorIdOn},
};

// What line 1 holds, read and checked before anything of the record changes.
struct DefaultsLine {
    QStringList fields;
    int32_t exchangeCode = 0;
    std::array<int32_t, kLoadedFields> numbers{};  // the leading number of each field
};

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The leading number of a field, to the nearest integer (halves to even).
int32_t LeadingNumber(const QString& field) {
    return vb::CLng(vb::Val(field));
}

std::optional<DefaultsLine> ReadDefaultsLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log(QStringLiteral("OEDflts.cfg not read (%1); the order-entry defaults stay")
                .arg(file.errorString()));
        return std::nullopt;
    }
    DefaultsLine line;
    line.fields = vb::Split(QString::fromLatin1(file.readAll()), QStringLiteral("|"));
    if (line.fields.size() < kLoadedFields) {
        Log(QStringLiteral("OEDflts.cfg holds %1 fields, not %2; the order-entry defaults stay")
                .arg(line.fields.size())
                .arg(kLoadedFields));
        return std::nullopt;
    }
    try {
        line.exchangeCode = vb::CInt(QStringView(line.fields[0]));
        for (int i = 0; i < kLoadedFields; ++i) {
            line.numbers[static_cast<size_t>(i)] = LeadingNumber(line.fields[i]);
        }
    } catch (const err::VbError& e) {
        Log(QStringLiteral("OEDflts.cfg is malformed (%1); the order-entry defaults stay")
                .arg(e.info().description));
        return std::nullopt;
    }
    return line;
}

// Whether the segment of a default exchange code is enabled; nothing for codes without one.
std::optional<bool> ExchangeEnabled(int32_t code) {
    refdata::SettingSource& s = refdata::Settings();
    switch (code) {
        case 0:
            return s.Enabled(Market::NseEquity) || s.Enabled(Market::NseFo) ||
                   s.Enabled(Market::NseCurrency) || s.Enabled(Market::Ipo);
        case 1:
            return s.Enabled(Market::Bse) || s.Enabled(Market::Ipo);
        case 2:
            return s.Enabled(Market::Mcx);
        case 3:
            return s.Enabled(Market::Ncd);
        case 4:
            return s.Enabled(Market::Mcd);
        case 7:
            return s.Enabled(Market::RixFirst);
        case 8:
            return s.Enabled(Market::RixSecond);
        default:
            return std::nullopt;
    }
}

// A box of the defaults dialog, loaded (not shown): its load picks its own fallbacks. Without
// the dialog the value stays as it is.
void TakeEntrySetBox(QString& value, modules::EntryDefaultsBox box) {
    if (const std::optional<QString> text = modules::Entry().EntryDefaultsText(box)) {
        value = *text;
    }
}

}  // namespace

std::optional<bool> DefaultExchangeEnabled(int32_t code) {
    return ExchangeEnabled(code);
}

EntrySharedState& EntryShared() {
    static EntrySharedState state;
    return state;
}

OrderEntryDefaultsRecord& OrderEntryDefaults() {
    static OrderEntryDefaultsRecord defaults;
    return defaults;
}

void LoadOrderEntryDefaults() {
    const std::optional<DefaultsLine> line =
        ReadDefaultsLine(session::ConfigFilePath(QStringLiteral("OEDflts.cfg")));
    if (!line) {
        return;
    }
    const QStringList& f = line->fields;
    OrderEntryDefaultsRecord& d = OrderEntryDefaults();

    if (const std::optional<bool> enabled = ExchangeEnabled(line->exchangeCode)) {
        if (*enabled) {
            d.DefaultExchange = mdlEnum::GetExchangeName(line->exchangeCode);
            d.DefaultSegment = f[3];
            d.DefaultValidity = f[2];
        } else {
            TakeEntrySetBox(d.DefaultExchange, modules::EntryDefaultsBox::Exchange);
            TakeEntrySetBox(d.DefaultSegment, modules::EntryDefaultsBox::Segment);
            TakeEntrySetBox(d.DefaultValidity, modules::EntryDefaultsBox::Validity);
        }
    }
    if (f[2] != QStringLiteral("GTD") && f[2] != QStringLiteral("GTC")) {
        TakeEntrySetBox(d.DefaultValidity, modules::EntryDefaultsBox::Validity);
    } else if (refdata::Settings().Enabled(Market::Mcd) ||
               refdata::Settings().Enabled(Market::Ncd)) {
        d.DefaultValidity = f[2];
    }
    d.DefaultOrderType = f[1];
    for (const NumericField& n : kNumericFields) {
        d.*n.field = line->numbers[static_cast<size_t>(n.index)];
    }
    if (line->numbers[13] != 0) {
        d.OfficeId = f[13];
    }
    d.MessageFontSize = line->numbers[15] != 0 ? line->numbers[15] : 9;
    modules::Messages().ApplyMessageFontSize(d.MessageFontSize);
    d.WorkingIncrementQty = d.IncrementQty;
    d.WorkingEquityQty = d.EquityOrderQty;
    d.MarketOrderDefault = d.DefaultOrderType == QStringLiteral("MKT") ||
                           d.DefaultOrderType == QStringLiteral("STPMKT");
}

}  // namespace mdlMain
