#pragma once
// The special-board entry module as the board watch reaches it: one typed operation for every
// panel event the watch passes on, each given the window and, for key events, the key by
// reference. The module installs its implementation when the program starts; it must define
// every operation, so an event with no handler does not compile. Until it is installed (a test
// of the watch alone), the watch's stand-in runs: the few operations the window needs to be
// usable (a fresh panel, the side, the defaults, hiding) and nothing for the rest.

#include <QString>

#include <cstdint>

#include "shell/modules/OrderEntry.h"

class QWidget;

namespace forms {
class FormBase;
}

namespace board {

// The board order panel's controls, one set on the board watch and on the special-board ticket:
// the entry module works them through this, so a wrong name does not compile. Null where a
// window has no such control.
struct PanelControls {
    QWidget* cmbexcode = nullptr;
    QWidget* cmbProduct = nullptr;
    QWidget* cmbBoard = nullptr;
    QWidget* cmbVerb = nullptr;
    QWidget* edtSymbol = nullptr;
    QWidget* lstDisp = nullptr;
    QWidget* edtQty = nullptr;
    QWidget* edtprice = nullptr;
    QWidget* cmbfilltype = nullptr;
    QWidget* ExpDT = nullptr;
    QWidget* edtInvestorID = nullptr;
    QWidget* lstInvID = nullptr;
    QWidget* chkForeignclient = nullptr;
    QWidget* CmbCustodianList = nullptr;
    QWidget* cmd_Order = nullptr;
    // The captions.
    QWidget* lblBoard = nullptr;
    QWidget* lblVerb = nullptr;
    QWidget* lblSymbol = nullptr;
    QWidget* lblQty = nullptr;
    QWidget* lblPrice = nullptr;
    QWidget* lblfilltype = nullptr;
    QWidget* lblExpiryDt = nullptr;
    QWidget* lblinvestorID = nullptr;
    QWidget* Label3 = nullptr;  // "Foreign Client"
    QWidget* CustodianList = nullptr;
    QWidget* lblInvestName = nullptr;
    QWidget* lbltxtInvName = nullptr;
    // The hidden board name and the title strip (the board watch's only).
    QWidget* lblCname = nullptr;
    QWidget* lblPname = nullptr;
    QWidget* lblCtitle = nullptr;
    QWidget* lblLTPvalue = nullptr;
    QWidget* lblQTYvalue = nullptr;
    QWidget* grdMain = nullptr;
};

// A window that carries the panel's controls.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual const PanelControls& PanelBoxes() const = 0;
};
// The set's control of a ticket kind, for the filling of either window as an order ticket.
QWidget* TicketBoxOf(const PanelControls& controls, mdlMain::TicketBox box);

class PanelModule {
public:
    using Form = forms::FormBase;
    virtual ~PanelModule() = default;

    // Set-up, defaults, closing.
    virtual void Form_Initialize(Form& w) = 0;
    virtual void Form_Load(Form& w) = 0;
    virtual void SetDefaultsToForm(Form& w) = 0;
    virtual void Form_Unload(Form& w) = 0;
    virtual void Form_KeyPress(Form& w, int16_t& key) = 0;

    // Side and order.
    virtual void OpenBuyOrderEntry(Form& w) = 0;
    virtual void OpenSellOrderEntry(Form& w) = 0;
    virtual void cmbVerb_Click(Form& w) = 0;
    virtual void cmd_Order_Click(Form& w) = 0;
    // A click (side from the verb box) or F2 / F3 on the watch: the panel filled from its row.
    virtual void ManageOrders(Form& w, const QString& board, const QString& side, bool keyboard,
                              int16_t& key) = 0;
    virtual void grdMw_OnClick(Form& w) = 0;
    // "Pelk Order Entry - <security name>" into the panel's title; the title written, or empty.
    virtual QString SetOrderEntryTitle(Form& w, const QString& text) = 0;

    // The other boxes of the panel.
    virtual void cmbBoard_Click(Form& w) = 0;
    virtual void cmbBoard_KeyPress(Form& w, int16_t& key) = 0;
    virtual void cmbVerb_KeyPress(Form& w, int16_t& key) = 0;
    virtual void cmbfilltype_Click(Form& w) = 0;
    virtual void cmbfilltype_KeyPress(Form& w, int16_t& key) = 0;
    virtual void ExpDT_KeyDown(Form& w, int16_t& key) = 0;
    virtual void chkForeignclient_Click(Form& w) = 0;
    virtual void chkForeignclient_KeyPress(Form& w, int16_t& key) = 0;
    virtual void CmbCustodianList_KeyPress(Form& w, int16_t& key) = 0;

    // Symbol box and symbol list.
    virtual void edtSymbol_Change(Form& w) = 0;
    virtual void edtSymbol_GotFocus(Form& w) = 0;
    virtual void edtSymbol_LostFocus(Form& w) = 0;
    virtual void edtSymbol_KeyDown(Form& w, int16_t& key) = 0;
    virtual void edtSymbol_KeyPress(Form& w, int16_t& key) = 0;
    virtual void lstDisp_DblClick(Form& w) = 0;
    virtual void lstDisp_KeyDown(Form& w, int16_t& key) = 0;
    virtual void lstDisp_KeyPress(Form& w, int16_t& key) = 0;
    virtual void lstDisp_LostFocus(Form& w) = 0;

    // Quantity and price.
    virtual void edtQty_GotFocus(Form& w) = 0;
    virtual void edtprice_GotFocus(Form& w) = 0;
    virtual void edtprice_KeyDown(Form& w, int16_t& key) = 0;
    virtual void edtprice_KeyPress(Form& w, int16_t& key) = 0;
    virtual void edtprice_LostFocus(Form& w) = 0;
    // The market lot of the panel's symbol (a lot can pass 16 bits).
    virtual int32_t GetLot(Form& w) = 0;

    // Investor box and investor list.
    virtual void edtInvestorIDKeyPress(Form& w, int16_t& key) = 0;
    virtual void edtInvestorID_KeyDown(Form& w, int16_t& key) = 0;
    virtual void lstInvID_DblClick(Form& w) = 0;
    // A click on an entry (0-based row) while the list is open.
    virtual void lstInvID_Click(Form& w, int row) = 0;
    virtual void lstInvID_KeyDown(Form& w, int16_t& key) = 0;
    virtual void lstInvID_KeyPress(Form& w, int16_t& key) = 0;
    virtual void fnSetInvestorID(Form& w) = 0;
};

// The window's own stand-in: a fresh panel, the two sides, the defaults and hiding; nothing
// for the rest. Tests derive their fakes from it.
class PanelStandIn : public PanelModule {
public:
    void Form_Initialize(Form&) override {}
    void Form_Load(Form& w) override;
    void SetDefaultsToForm(Form& w) override;
    void Form_Unload(Form& w) override;
    void Form_KeyPress(Form&, int16_t&) override {}
    void OpenBuyOrderEntry(Form& w) override;
    void OpenSellOrderEntry(Form& w) override;
    void cmbVerb_Click(Form&) override {}
    void cmd_Order_Click(Form&) override {}
    void ManageOrders(Form&, const QString&, const QString&, bool, int16_t&) override {}
    void grdMw_OnClick(Form&) override {}
    QString SetOrderEntryTitle(Form&, const QString&) override { return {}; }
    void cmbBoard_Click(Form&) override {}
    void cmbBoard_KeyPress(Form&, int16_t&) override {}
    void cmbVerb_KeyPress(Form&, int16_t&) override {}
    void cmbfilltype_Click(Form&) override {}
    void cmbfilltype_KeyPress(Form&, int16_t&) override {}
    void ExpDT_KeyDown(Form&, int16_t&) override {}
    void chkForeignclient_Click(Form&) override {}
    void chkForeignclient_KeyPress(Form&, int16_t&) override {}
    void CmbCustodianList_KeyPress(Form&, int16_t&) override {}
    void edtSymbol_Change(Form&) override {}
    void edtSymbol_GotFocus(Form&) override {}
    void edtSymbol_LostFocus(Form&) override {}
    void edtSymbol_KeyDown(Form&, int16_t&) override {}
    void edtSymbol_KeyPress(Form&, int16_t&) override {}
    void lstDisp_DblClick(Form&) override {}
    void lstDisp_KeyDown(Form&, int16_t&) override {}
    void lstDisp_KeyPress(Form&, int16_t&) override {}
    void lstDisp_LostFocus(Form&) override {}
    void edtQty_GotFocus(Form&) override {}
    void edtprice_GotFocus(Form&) override {}
    void edtprice_KeyDown(Form&, int16_t&) override {}
    void edtprice_KeyPress(Form&, int16_t&) override {}
    void edtprice_LostFocus(Form&) override {}
    int32_t GetLot(Form&) override { return 0; }
    void edtInvestorIDKeyPress(Form&, int16_t&) override {}
    void edtInvestorID_KeyDown(Form&, int16_t&) override {}
    void lstInvID_DblClick(Form&) override {}
    void lstInvID_Click(Form&, int) override {}
    void lstInvID_KeyDown(Form&, int16_t&) override {}
    void lstInvID_KeyPress(Form&, int16_t&) override {}
    void fnSetInvestorID(Form&) override {}
};

// The special boards are boards of the second Rix market: whether the logged-on user's segments
// hold it.
bool BoardsInSegments();
// Why a dealer whose segments lack it is not offered them, in plain words; empty when he has it
// or no log-on has completed.
QString BoardsRefusal();
// The four board windows (0 to 3: the first to the fourth) loaded and open: the board rows of the
// road reach an open one only.
bool& BoardWindowOpen(int board);

namespace Panel {
// The module every board watch forwards to: the installed one, else the stand-in.
PanelModule& Module();
// Installs a module (not owned; null puts the stand-in back); returns the one it replaces.
PanelModule* Install(PanelModule* module);
}  // namespace Panel

}  // namespace board
