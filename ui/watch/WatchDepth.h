#pragma once
// The depth windows a watch opens for its selected row: market, spread, IPO and two-exchange
// depth. Each kind keeps a registry of its open windows (positions 0 to count - 1); the watch
// looks for a window already showing the instrument, enforces the limit of five, and otherwise
// asks the kind's opener for a new window.

#include <QString>

#include <cstdint>

#include "shell/modules/DepthCalls.h"

namespace watch {

enum class DepthKind { Market, Spread, Ipo, TwoExchange };

// What GETSYMBOLCODE of a kind is given.
using DepthRequest = modules::DepthOpening;

class DepthWindows {
public:
    virtual ~DepthWindows() = default;
    virtual int Count(DepthKind kind) = 0;
    virtual QString Caption(DepthKind kind, int position) = 0;
    // The unique symbol a market depth window shows.
    virtual QString UniqueSymbol(DepthKind kind, int position) = 0;
    // CurrThemeName and the theme's grid colours (font size 12, no first-column style); a
    // position of -1 is the opener instance through which new windows are made.
    virtual void ApplyTheme(DepthKind kind, int position, const QString& theme) = 0;
    // Visible and focused.
    virtual void Raise(DepthKind kind, int position) = 0;
    virtual void Hide(DepthKind kind, int position) = 0;
    // Every two-exchange window leaves the registry and closes, ending its price request.
    virtual void CloseAll(DepthKind kind) = 0;
    // The symbol the two-exchange windows show in their caption.
    virtual void SetSharedSymbol(DepthKind kind, const QString& symbol) = 0;
    virtual void Open(DepthKind kind, const DepthRequest& request) = 0;
};

DepthWindows& Depths();
// Tests install their own; null restores the program's. Returns the one replaced.
DepthWindows* InstallDepths(DepthWindows* depths);

// The form name of each kind.
QString DepthFormName(DepthKind kind);

// The row values the openers read.
struct DepthRow {
    QString inSymbol;
    QString symbol;
    QString uniqueSymbol;
    QString series;
    QString exchange;
    QString board;
};

constexpr int kMaxDepthWindows = 5;

// The market depth window at `position` shows the row (the caption rules, or in edition 4 the
// unique symbol).
bool MarketDepthShows(const QString& caption, const QString& uniqueShown, const DepthRow& row,
                      int32_t edition);
// The tail of a trimmed caption that must equal the instrument: the `length` characters before
// " (" when the caption has "(", else its last `length` characters.
QString CaptionTail(const QString& caption, qsizetype length);
// "FUTIDX" and the like for derivatives, "EQUITY" otherwise.
QString DepthProduct(const QString& symbol, const QString& series);

// The openers; each returns the message it showed, empty when none. Nothing is opened when a
// message is returned.
QString OpenMktDepth(const DepthRow& row, const QString& theme, int32_t edition);
QString OpenMktSpdDepth(const DepthRow& row);
QString OpenIPODepth(const DepthRow& row);
void OpenNBDepth(const DepthRow& row);

}  // namespace watch
