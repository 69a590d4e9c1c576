#pragma once
// A market watch window: one named watch list in the grid grdMW, with the field/value grid
// grdMW1 and the quick-depth grid grdThis in a side panel behind the bar cmdSplit. The window
// wires its parts: the layout (watch::WatchLayout), the side panel (watch::WatchSidePanel), the
// commands (watch::WatchCommands) and the rows of its grid (watch::WatchGridRows); the registry
// of watch windows (watch::WatchWindows) holds every watch by number, and the class-level
// operations (opening, the price request, the live update) run on it.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "core/notification/PaintTick.h"

namespace controls {
class IQuoteGrid;
}
namespace grid {
class DataGrid;
}
namespace watch {
class WatchCommands;
class WatchGridRows;
class PriceRows;
class WatchLayout;
class WatchSidePanel;
enum class PopupCommand;
}  // namespace watch
class QLabel;
class QPushButton;

class frmMW : public forms::VbForm,
              public forms::OrderHandOver,
              public forms::InstrumentRows,
              public forms::LivePrices {
    Q_OBJECT
    // The instrument the search or addition window hands to this watch.
    Q_PROPERTY(QString NewSymbol MEMBER NewSymbol)
    Q_PROPERTY(QString NewExchange MEMBER NewExchange)
    Q_PROPERTY(QString NewUniqueSymbol MEMBER NewUniqueSymbol)
public:
    frmMW();
    ~frmMW() override;

    static constexpr const char* kDefaultTheme = "Pelk CLASSIC";

    // ---- class level ----
    // Opens the list in a new window (then the current watch); false with the message when the
    // list is open already or the maximum number of watches is reached.
    static bool CheckMaximumWatches(const QString& listName, const QString& theme = kDefaultTheme);
    static void CallMyWatch(const QStringList& symbols);
    // Rows and "GETMWINFO" for the current watch, capped at the session's maximum.
    static void PrepareGetsnapshot();
    // Rows of the listed instruments in the current watch (or, with a handle in row-target
    // mode, that watch).
    static void PopulateGridData(const QStringList& symbols, int32_t hwnd, bool rowTarget = false,
                                 bool insert = false);
    // The live update of the watch whose handle is the identifier: its queue taken now.
    static void CallResponse(intptr_t id);
    // NOTIFY 9999 for the watch whose handle is the identifier: its queue is taken at the next
    // beat of the live windows (at once while it catches up with a queue a drain left).
    static void PricesQueued(intptr_t id);

    static frmMW* Window(int number);
    static int16_t CurrentWatch();
    static int16_t FocusedWatch();
    // The watches counted against the maximum: the open ones and those the other workspaces
    // saved, which the workspace code adds and takes off as they are loaded.
    static int32_t OpenWatchCount();
    static void AdjustOpenWatchCount(int32_t by);
    static void ResetOpenWatchCount();
    // The open watches' captions up to their first "]".
    static QStringList OpenWatchNames();
    // The list name and theme read back from a watch caption.
    static QString ListNameOf(const QString& caption);
    static QString ThemeOf(const QString& caption);
    // Whether a list name may name a file (the "(DEFAULT)" marker aside).
    static bool IsValidListName(const QString& name);
    // Forgets every watch (tests).
    static void ResetForTests();

    // ---- each window ----
    controls::IQuoteGrid& grdMW() const { return *grid_; }
    controls::IQuoteGrid& grdMW1() const;
    grid::DataGrid& grdThis() const;
    // False when the quote grid could not be made: the window then shows no rows.
    bool hasGrid() const { return grid_ != nullptr; }
    int number() const { return number_; }
    QString caption() const;
    QString listName() const { return ListNameOf(caption()); }
    watch::WatchCommands& commands() const { return *commands_; }
    watch::WatchSidePanel& sidePanel() const { return *sidePanel_; }
    // Withdraws the window's instruments from the price queue ("RMFILTER").
    void RemoveFilter();

    // The commands of the key map, the menus and the other windows, on this watch.
    void grdMW_KeyDown(int32_t key, int32_t modifier);
    void grdMW_KeyPress(int16_t& keyAscii);
    void RunCommand(const QString& command);
    void RunPopupCommand(watch::PopupCommand command);
    void zzz_Click(int16_t index);
    void MW_OrderEntry(const QString& side);
    void MW_EOrderEntry(const QString& side);
    void MW_EQOddLotOrderEntry(const QString& side);
    void QuickDepth_OrderEntry(const QString& side);
    void HandOverOrder(bool buy, int16_t index) override;
    int32_t InstrumentRowCount() const override;
    QString SelectedField(const QString& field) const override;
    void miMarketDepth_Click();
    void miNBDepth_Click();
    void miOptionChain_Click();
    void OptionChainFromMark();
    void mniOrderBook_Click();
    void mniSpdOrderBook_Click();
    void ShowCompanyDetails();
    static QString CompanyPage(const QString& symbol);
    void mniCustomize_Click();
    void EditComputeColumn(const QString& field);
    QString SetColAttr(const QString& field, int16_t index);
    void miExport_Click();
    // Keeps the window inside the free part of the main window's client area.
    Q_INVOKABLE void SizeMe();
    // The focused watch's row for the instrument search and addition windows.
    void getexchgforQAddIns();
    void getproductforQAddIns();
    QString lexchange2, lproduct2;
    QString NewSymbol, NewExchange, NewUniqueSymbol;
    // Seeds the chart files of the keys just added ("|"-joined) and asks the prices of the list
    // ("...;") with the topic; each request's texts are held until the window goes. Raises
    // when the seeding failed, after the prices are asked.
    void AskPrices(const char* topic, const QString& symbolList, const QString& chartKeys);
    // The field/value grid and the quick depth from the selected row, unless the side panel is
    // hidden in a maximised main window.
    void FillUpSubGrid();
    void fnAddStkQt();
    void grdMW_Click();
    // The quick depth in a theme: its colours, 12-point cells and 8-point header.
    void ApplyQuickDepthTheme(const QString& theme);
    // Removes the selected row and its instrument's updates.
    void DeleteScrip();
    // The list's section of MW.INI (S0.. from the rows' instrument names) and its layout file.
    void mniSaveScrip_Click();
    void mniSaveAs_Click(const QString& name);
    // A mark over the grid while the broadcast is lost; the next record takes it away.
    void MarkPricesStale() override;
    bool pricesStale() const;

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override;
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    static void Build(const QString& listName, const QString& theme, int number);
    // Drains the feed's queue of this watch into its grid.
    void takePrices(intptr_t id);
    void takeAtBeat();
    void markFocused();
    bool subGridsIdle() const;
    void saveList();
    void saveUnder(const QString& name);
    void refreshCaptionCount();
    // The theme of the caption, else the default one.
    QString theme() const;
    // Sends a watch request for the symbols ("A|B|...;") under the topic.
    void AskWatchRecords(const char* topic, const QString& symbolList);
    void grdThis_OnClick();
    void grdThis_OnDblClick();

    int number_ = -1;
    controls::IQuoteGrid* grid_ = nullptr;
    std::unique_ptr<watch::WatchSidePanel> sidePanel_;
    std::unique_ptr<watch::WatchLayout> layout_;
    std::unique_ptr<watch::WatchCommands> commands_;
    std::unique_ptr<watch::WatchGridRows> rows_;
    std::unique_ptr<watch::PriceRows> prices_;
    QPushButton* split_ = nullptr;
    QLabel* lblMWIndex_ = nullptr;
    QLabel* lblWSIndex_ = nullptr;
    QLabel* staleMark_ = nullptr;
    bool saveAsMark_ = false;
    bool closing_ = false;
    // A drain stopped by its budget: the rest is taken at the next dispatch, not at the beat.
    bool catchingUp_ = false;
    notification::PaintTick::Client pricesBeat_{[this] { takeAtBeat(); }};
};
