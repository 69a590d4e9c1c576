#pragma once
// A market watch window: one named watch list in the grid grdMW, with the field/value grid
// grdMW1 and the quick-depth grid grdThis in a side panel behind the bar cmdSplit. The class
// keeps the registry of watch windows (numbers never reused, closed entries kept); the
// class-level operations (opening, the price request, the live update) run on it and address a
// window through the registry.

#include <QPoint>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "pelk/records/instruments.h"

namespace controls {
class IQuoteGrid;
}
namespace grid {
class DataGrid;
}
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
    // The live update of the watch whose handle is the identifier.
    static void CallResponse(intptr_t id);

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
    static int32_t LoadedWatchCount();
    // The list name and theme read back from a watch caption.
    static QString ListNameOf(const QString& caption);
    static QString ThemeOf(const QString& caption);
    // Whether a list name may name a file (the "(DEFAULT)" marker aside).
    static bool IsValidListName(const QString& name);
    // Forgets every watch (tests).
    static void ResetForTests();

    // ---- each window ----
    controls::IQuoteGrid& grdMW() const { return *grid_; }
    controls::IQuoteGrid& grdMW1() const { return *subGrid_; }
    // False when the quote grid could not be made: the window then shows no rows.
    bool hasGrid() const { return grid_ != nullptr; }
    int16_t GetWindowNo() const;
    int number() const { return number_; }
    QString listName() const { return ListNameOf(caption()); }
    // Withdraws the window's instruments from the price queue ("RMFILTER").
    void RemoveFilter();
    void cmdSplit_Click();

    // Grid events: the key map, the order keys and type-ahead search, the double-click and
    // the right-click context menu (the main window's "miMWOptions").
    void grdMW_KeyDown(int32_t key, int32_t modifier);
    void grdMW_KeyPress(int16_t& keyAscii);
    void grdMW_DblClick();
    void grdMW_MouseUp(int32_t button, int32_t x, int32_t y);
    // Runs one command of the key map or the menu on this watch; a command whose window or
    // procedure is not there only logs.
    void RunCommand(const QString& command);
    // The column menu item `index` (2 to 43) toggled.
    void zzz_Click(int16_t index);
    // Fills the order entry hand-over from the selected row and asks for the order window.
    void MW_OrderEntry(const QString& side);
    // The same for the full order entry, with the row's quantity.
    void MW_EOrderEntry(const QString& side);
    void HandOverOrder(bool buy, int16_t index) override;
    int32_t InstrumentRowCount() const override;
    QString SelectedField(const QString& field) const override;
    // The same for the special-board entry window (mode "ODDLOT"); never touches a board watch.
    void MW_EQOddLotOrderEntry(const QString& side);
    // The depth of the focused watch's row: IPO, spread or market depth by its instrument name;
    // "No valid Records to show Depth" on an empty watch.
    void miMarketDepth_Click();
    // The two-exchange depth of the row, when the watch has rows.
    void miNBDepth_Click();
    void miOptionChain_Click();
    void OptionChainFromMark();
    // The local trade book and the pending order book filtered on the row.
    void mniEQTradeBook_Click();
    void mniOrderBook_Click();
    // The pending spread book of the row; the company page of the focused watch's row; the
    // link items of the context menu for the row.
    void mniSpdOrderBook_Click();
    void ShowCompanyDetails();
    static QString CompanyPage(const QString& symbol);
    void setEnableLinkBtn();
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
    // Column customisation for the focused watch (modal).
    void mniCustomize_Click();
    // The formula editor on a computed column; the naming step when one is switched on (the
    // chosen caption, the field name when cancelled).
    void EditComputeColumn(const QString& field);
    QString SetColAttr(const QString& field, int16_t index);
    // The field/value grid and the quick depth from the selected row.
    void FillUpSubGrid();
    void fnAddStkQt();
    void grdMW_Click();
    // The quick depth's click (the level's own values), double-click (the full order entry at
    // the level, with the cumulative quantity) and "+"/"-" (the quick order entry).
    void grdThis_OnClick();
    void grdThis_OnDblClick();
    void QuickDepth_OrderEntry(const QString& side);
    // The quick depth in a theme: its colours, 12-point cells and 8-point header.
    void ApplyQuickDepthTheme(const QString& theme);
    grid::DataGrid& grdThis() const { return *depthGrid_; }
    // The level values of the quick depth's last click or double-click.
    double mlBuyPrice = 0, mlBuyCumQty = 0, mlSellPrice = 0, mlSellCumQty = 0;
    // Removes the selected row and its instrument's updates.
    void DeleteScrip();
    // The list's section of MW.INI (S0.. from the rows' instrument names) and its layout file.
    void mniSaveScrip_Click();
    void mniSaveAs_Click(const QString& name);
    void miExport_Click();
    static QString SearchWord();
    bool sidePanelShown() const { return sidePanelWidth_ > 0; }
    void setSaveAsMark(bool mark) { saveAsMark_ = mark; }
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
    void layoutControls();
    // The width the watch grid shows its columns in, in the design's pixels.
    int32_t gridRoom() const;
    void OpenMktDepth();
    void OpenMktSpdDepth();
    void OpenIPODepth();
    void OpenNBDepth();
    void place();
    void placeFromWorkSpace();
    bool subGridsIdle() const;
    void saveList();
    void saveUnder(const QString& name);
    bool writeList(const QString& section, int first, const QString& symbolColumn, bool rows);
    void refreshCaptionCount();
    QString caption() const;

    int number_ = -1;
    controls::IQuoteGrid* grid_ = nullptr;
    controls::IQuoteGrid* subGrid_ = nullptr;
    grid::DataGrid* depthGrid_ = nullptr;
    QPushButton* split_ = nullptr;
    QLabel* lblMWIndex_ = nullptr;
    QLabel* lblWSIndex_ = nullptr;
    QLabel* staleMark_ = nullptr;
    int32_t mainGridWidth_ = 0;  // twips
    QSizeF screenScale_{1.0, 1.0};
    int32_t sidePanelWidth_ = 1;  // twips; 0 while hidden
    bool saveAsMark_ = false;
    bool closing_ = false;
    bool fromDepth_ = false;
    // What the counted caption was last made from, so that a drain that added no row and
    // found the caption as it left it builds no text.
    struct CaptionCount {
        int32_t rows = -1;
        int32_t maximum = -1;
        QString caption;
    } counted_;
    QPoint depthPointer_;
    int32_t pointerX_ = 1;
    int32_t pointerY_ = 1;
    // Sends a watch request for the symbols ("A|B|...;") under the topic.
    void AskWatchRecords(const char* topic, const QString& symbolList);
};
