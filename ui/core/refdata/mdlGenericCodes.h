#pragma once
// Code functions, symbol validation and the lookups over the small master files of the main
// program, and the widget-free halves of the exchange, product and symbol list fillers (the
// fillers themselves, which work on the windows' controls, are in lists/GenericCodeLists.h).
//
// Exchange texts are compared exactly with the market display names; instrument types are
// classified by the first six characters of the trimmed type text, so a contract name that
// begins with its instrument type counts as that type.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/vb/VbArray.h"

namespace mdlGenericCodes {

// Instrument-type, exchange and segment codes.
QString FormatPrice(const QString& price, int16_t flag);
int16_t GetDecimalPlaces(const QString& instrumentType);
// A price as every window shows it: with its market's decimals (the instrument type's, or the
// type that begins an instrument's name: 4 for currency, 2 for the others), no digit grouping.
QString MarketPrice(double price, const QString& instrumentType);
int16_t GetSegmentNo(const QString& exchangeCode, const QString& instrumentType);
int16_t GetSegmentNoByDisplayName(const QString& displayName, const QString& instrumentType);
int16_t GetMarketSegmentNo(const QString& instrumentType);
QString GetExchangeDisplayName(const QString& exchangeCode);
QString GetExchangeCodeByDisplayName(const QString& displayName);
QString GetVeyCode(const QString& displayName);
QString GetInstrumentGroup(const QString& instrumentType);
QString RemoveLastChar(const QString& text);
QString RemoveLastTwoChars(const QString& text);
// The key filter of the symbol, investor, settlor and error-code boxes: a key outside the
// kept set becomes 0, which cancels it.
void FilterSymbolKey(int16_t& keyAscii);

// Board and security-status codes.
QString GetBoardName(const QString& boardCode);
QString GetBoardCode(const QString& boardName);
QString GetBoardIndex(const QString& boardCode);
QString GetSecurityStatusName(const QString& statusCode);

// Instrument lookups of this module.
QString GetSecurityName(const QString& symbol, const QString& exchangeCode, const QString& board);
QString GetRixBoardByUniqueID(const QString& uniqueId);

// Settlor, sector and custodian lookups.
QString GetSettlerID(const QString& investorId, const QString& displayName,
                     const QString& instrumentType);
// The distinct items in first-seen order (compared without case), indexed from the argument's
// lowest index on.
vb::Array<QString> GetUniqueItems(const vb::Array<QString>& items);
QString getSectID(const QString& sectorId);
QString GetSectorDescription(const QString& sectorId);
QString GetEscapedSectorDescription(const QString& sectorId);
QString GetRixSectorID(const QString& symbol);
QString GetRixMarketPE(const QString& uniqueId);
QString GetCustodianID(const QString& custodianName);
QString GetCustodianName(const QString& custodianId);

// Symbol validation: whether the text names an instrument of the exchange and product the
// boxes show.
bool CheckSymbolValidation(const QString& symbol, const QString& exchangeText,
                           const QString& productText);
template <typename Combo>
bool CheckSymbolValidation(const QString& symbol, const Combo& exchange, const Combo& product) {
    return CheckSymbolValidation(symbol, exchange.Text(), product.Text());
}

// What the look-ahead list shows for a market key (AddToSymbol): nothing at all for a key
// outside the eleven (the list is left as it is); otherwise the items in table order.
struct LookAheadItem {
    explicit LookAheadItem(QString itemText, QString itemKey = {}, QString itemSubItem = {})
        : text(std::move(itemText)), key(std::move(itemKey)), subItem(std::move(itemSubItem)) {}
    QString text;
    QString key;      // commodities: "a" and the table index
    QString subItem;  // "RixEQUITY": the board code
};
struct LookAheadFill {
    bool knownKey = false;
    bool hide = false;  // the symbol box is empty: the list is cleared and hidden
    std::vector<LookAheadItem> items;
    bool selectFirst = false;
    bool boardColumn = false;  // "RixEQUITY": two columns, the second 0 wide
};
LookAheadFill SymbolLookAhead(const QString& marketKey, const QString& symbolText,
                              const QString& productText, int16_t typedLength);

// The entries of an exchange or product combo and the text to select (none: nothing selected).
struct ComboFill {
    QStringList entries;
    bool select = false;
    QString selected;
};
ComboFill ExchangeChoices();
// Whether the exchange boxes offer the exchange (a display name): a market among the user's
// segments. An NSE name stands for the box's one NSE entry.
bool ExchangeOffered(const QString& exchange);
// What an order on an exchange the user's segments do not offer is refused with.
QString NotInSegmentsText(const QString& exchange);
ComboFill ProductChoices(const QString& exchangeText);
ComboFill MostActiveProductChoices(const QString& exchangeText);
ComboFill QueryProductChoices(const QString& exchangeText);
// Every product the query choices may list, whichever exchange is chosen.
QStringList QueryProductNames();

}  // namespace mdlGenericCodes
