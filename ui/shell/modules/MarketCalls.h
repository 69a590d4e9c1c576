#pragma once
// What other areas ask of the market windows.

#include <QFont>
#include <QString>

#include <optional>

#include "shell/modules/AreaCalls.h"

namespace modules {

// What the price graph shows: its exchange, its product and its symbol.
struct PriceGraphChoice {
    QString exchange;
    QString product;
    QString symbol;
};

// The market's ticker strips as a board watch docks below them (heights in twips).
struct TickerStrips {
    bool tickerVisible = false;
    int tickerHeight = 0;
    bool rollingVisible = false;
    int rollingHeight = 0;
    bool customiseOpen = false;
    bool customiseVisible = false;
    int customiseHeight = 0;
};

// The fonts of the index watch's grid, which the depth grids draw in.
struct IndexGridFonts {
    QFont firstColumn;
    QFont header;
};

class MarketCalls {
public:
    virtual ~MarketCalls() = default;
    // Every instrument's trades asked for the market ticker, in its current form.
    virtual void RequestMarketTicks() = 0;
    // A log-on again after a log-off: the index configuration takes the index panel's two
    // indices and applies them.
    virtual void RestoreIndexPanel() = 0;
    // The index panel greyed or usable again while the main menus are locked; built if need be.
    virtual void SetIndexPanelEnabled(bool enabled) = 0;
    // The price graph's choice, the graph loaded; nothing when the graph is not there.
    virtual std::optional<PriceGraphChoice> PriceGraphShows() = 0;
    // The instrument picked in the search, into the price graph; false when it is not there.
    virtual bool PutInPriceGraph(const QString& product, const QString& symbol,
                                 const QString& uniqueId, const QString& board) = 0;
    // The index configuration opened from the hidden window's "Configure": filled afresh and
    // shown in front.
    virtual void OpenIndexConfig() = 0;
    // The ticker chooser, when it is loaded, set to add to a depth window's tabs.
    virtual void SetTickerChooserForDepthTabs() = 0;
    // The ticker chooser shown modal to add to a depth window's tabs, every instrument listed.
    virtual void ChooseDepthTabSymbols() = 0;
    // The ticker strips that are built: shown or not, and their heights.
    virtual TickerStrips DockedTickers() = 0;
    // The index watch's grid fonts, the window loaded hidden when it is not.
    virtual std::optional<IndexGridFonts> IndexWatchFonts() = 0;
};

template <>
class NotLoaded<MarketCalls> : public MarketCalls {
public:
    void RequestMarketTicks() override {
        NotAvailable(QStringLiteral("market.RequestMarketTicks"));
    }
    void RestoreIndexPanel() override { NotAvailable(QStringLiteral("frmIndexConfig")); }
    void SetIndexPanelEnabled(bool) override { NotAvailable(QStringLiteral("frmSensex")); }
    std::optional<PriceGraphChoice> PriceGraphShows() override {
        NotAvailable(QStringLiteral("frmPriceGraph"));
        return std::nullopt;
    }
    bool PutInPriceGraph(const QString&, const QString&, const QString&, const QString&) override {
        NotAvailable(QStringLiteral("frmPriceGraph"));
        return false;
    }
    void OpenIndexConfig() override { NotAvailable(QStringLiteral("frmIndexConfig")); }
    // Without the market there is no chooser to set.
    void SetTickerChooserForDepthTabs() override {}
    void ChooseDepthTabSymbols() override { NotAvailable(QStringLiteral("frmTickerSettings")); }
    // Without the market no ticker strip is built.
    TickerStrips DockedTickers() override { return {}; }
    // Without the market there is no index watch: the grids keep their theme's faces.
    std::optional<IndexGridFonts> IndexWatchFonts() override { return std::nullopt; }
};

inline MarketCalls& Market() {
    return AreaCalls<MarketCalls>::Get();
}

}  // namespace modules
