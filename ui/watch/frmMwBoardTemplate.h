#pragma once
// The board watch: one window per special board (auction, bulk, foreign, odd lot). It asks
// the board's standing orders, shows one main-grid row per instrument and quantity with the
// best bid and offer, the ladder of the selected row beside it, and the board's order panel
// below. The panel's entry logic is the special-board entry module's: the window carries every
// control, member and operation it reaches by name, and its events only forward to it
// (BoardPanel.h).

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

#include "core/forms/NumberBox.h"
#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlInvestor.h"
#include "shell/notification/Items.h"
#include "watch/BoardPanel.h"
#include "watch/BoardRows.h"
#include "watch/xBoarder.h"
#include "widgets/grid/DataGrid.h"

class frmMwBoardTemplate : public forms::VbForm,
                           public mdlMain::OrderTicket,
                           public forms::OrderHandOver,
                           public mdlInvestor::InvestorNameLabels,
                           public board::PanelWindow,
                           public xBoarder::BoardWatch {
    Q_OBJECT
    Q_PROPERTY(bool InvSelect MEMBER InvSelect)
    Q_PROPERTY(bool SymSelect MEMBER SymSelect)
    Q_PROPERTY(bool EditQtyFlag MEMBER EditQtyFlag)
    Q_PROPERTY(double CurIncVal MEMBER CurIncVal)
    Q_PROPERTY(bool blnShowList MEMBER blnShowList)
    Q_PROPERTY(bool g_SymValidFlag MEMBER g_SymValidFlag)
    Q_PROPERTY(QString strSelectedSymbol READ selectedSymbol)
    Q_PROPERTY(int lngSelectedQty READ selectedQty)
    Q_PROPERTY(QString strSelectedRefId READ selectedRefId)

public:
    frmMwBoardTemplate();
    ~frmMwBoardTemplate() override;

    // Board tables: by board number (0 auction .. 3 odd lot) and by a row's entry type.
    static int32_t EntryType(int board);
    static int32_t RecoverySubject(int board);
    static int BoardOfEntryType(int32_t entryType);

    Q_INVOKABLE int getBoardID() const;
    Q_INVOKABLE void SetDefaultsToForm() override;
    Q_INVOKABLE void SetDefaultValues() override;
    void SetBoardName(const QString& name) override { lblPname_->setText(name); }
    Q_INVOKABLE void SetasBuy() override;
    Q_INVOKABLE void SetasSell() override;
    // The ticket face the entry defaults and the books use.
    forms::FormBase& form() override { return *this; }
    QLineEdit* InvestorBox() override { return edtInvestorID_; }
    QWidget* Box(mdlMain::TicketBox box) override;
    QLabel& InvestorNameLabel() override { return *lbltxtInvName_; }
    QLabel& InvestorNameCaption() override { return *lblInvestName_; }
    // The panel's controls, as the special-board entry module works them.
    const board::PanelControls& PanelBoxes() const override { return panel_; }
    int32_t GetLot() override;
    void ClearFields() override { ResetOrderModifyControls(); }
    Q_INVOKABLE void ResetOrderModifyControls() override;
    Q_INVOKABLE void cmbVerb_Click();
    Q_INVOKABLE void cmd_Order_Click();
    Q_INVOKABLE void edtSymbol_Change() override;
    void SetEditQtyFlag(bool value) override { EditQtyFlag = value; }
    bool GetEditQtyFlag() override { return EditQtyFlag; }
    std::optional<bool> ShowListFlag() override { return blnShowList; }
    void SetShowListFlag(bool value) override { blnShowList = value; }
    Q_INVOKABLE void lstDisp_KeyPress(int key);
    Q_INVOKABLE void Form_KeyDown(int key, int shift);
    Q_INVOKABLE void OtherBookrequest(int ReqBoardId) override;
    Q_INVOKABLE void UpdateLTP(double price, int quantity);
    Q_INVOKABLE void ClearDxDbGrid();
    Q_INVOKABLE void OnMainGridClick();
    Q_INVOKABLE void SizeMe();
    // One delivered row; the road hands each row to the open board window of its number.
    void CallResponse(const board::BoardRow& row);
    static void RouteRow(const notification::OddLotItem& row, int board);

    // The grid order entry: the price cell under the pointer, or Shift+F2 / Shift+F3.
    void grdOnMouseClickOE();
    void grdOnKeyDownOE(int16_t key, int16_t shift);
    // F2/F3 on the selected row fill the board's own panel: the main window's buy and sell
    // keys reach the board through this while it is the active window.
    void HandOverOrder(bool buy, int16_t index) override;
    void edtQty_KeyDown(int16_t& key);
    void edtQty_KeyPress(int16_t& key);

    board::BoardBook& book() { return *book_; }
    grid::DataGrid& mainGrid() { return *grdMain_; }
    grid::DataGrid& depthGrid() { return *grdThis_; }
    QDateEdit& ExpDT() const { return *ExpDT_; }
    QComboBox& cmbVerb() const { return *cmbVerb_; }
    QComboBox& cmbfilltype() const { return *cmbfilltype_; }
    void setPointer(int x, int y) {
        lngMouseX = x;
        lngMouseY = y;
    }

    QString selectedSymbol() const { return book_->strSelectedSymbol; }
    int selectedQty() const { return book_->lngSelectedQty; }
    QString selectedRefId() const { return book_->strSelectedRefId; }

    bool InvSelect = false;
    bool SymSelect = false;
    bool EditQtyFlag = false;
    double CurIncVal = 0;
    bool blnShowList = false;
    bool g_SymValidFlag = false;

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override;
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPanel();
    void wireEvents();
    void PrepareMemoryDataMain();
    void PrepareMemoryDataStkQt();
    // The panel filled from the current row; `securityTitle`: the title then names the security.
    void fillFromRow(bool sell, const QString& priceField, bool securityTitle);
    forms::NumberBoxRules QuantityRules();
    void layoutChildren();
    void placeFirst();
    // What the docking reads of the main window and its docked windows; false without one.
    bool dockInputs(board::DockInputs& in);
    void setSideLook(bool buy);
    // Selects and shows the first investor beginning with the typed text, or hides the list.
    void FindInvestor(const QString& typed);

    std::unique_ptr<board::BoardBook> book_;
    grid::DataGrid* grdMain_;
    grid::DataGrid* grdThis_;
    QFrame* fraLtpQtyDisplay_;
    QLabel* lblLTPvalue_;
    QLabel* lblQTYvalue_;
    QLabel* lblActRefPrice_;
    QFrame* picCtitle_;
    QLabel* lblCtitle_;
    QFrame* fraOrder_;
    QLabel* lblPname_;
    QLabel* lblCname_;
    QComboBox* cmbexcode_;
    QComboBox* cmbProduct_;
    QComboBox* cmbBoard_;
    QComboBox* cmbVerb_;
    QLineEdit* edtSymbol_;
    QListWidget* lstDisp_;
    QLineEdit* edtQty_;
    QLineEdit* edtprice_;
    QLabel* lblPrice_;
    QComboBox* cmbfilltype_;
    QDateEdit* ExpDT_;
    QLineEdit* edtInvestorID_;
    QListWidget* lstInvID_;
    QLabel* lbltxtInvName_;
    QLabel* lblInvestName_;
    QCheckBox* chkForeignclient_;
    QComboBox* CmbCustodianList_;
    QPushButton* cmd_Order_;
    int lngMouseX = 0;
    int lngMouseY = 0;
    // The key of the main grid's row the button went down on: a double click acts on that row
    // even when the board's changes have moved another one under the pointer since.
    QVariant pressedRowKey_;
    bool blnInvTyped = false;
    bool settingSide_ = false;
    board::PanelControls panel_;
};
