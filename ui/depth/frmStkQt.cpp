#include "depth/frmStkQt.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/frmMWStkQt.h"
#include "depth/frmNBStkQt.h"
#include "depth/frmQuickWatch.h"
#include "depth/frmStkQtPrivate.h"
#include "depth/frmStkQtSpread.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/HookModule.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace {

namespace P = mdlMainGenericCode::Procedures;
using depth::stkqt::K;
using depth::stkqt::kGridPx;
using depth::stkqt::Kind;
using depth::stkqt::kSelectPx;
using depth::stkqt::kTabPx;
using depth::stkqt::kWidthPx;

// Sizes on the design screen, as those of frmStkQtPrivate.h.
constexpr int kRowPx = 17;
constexpr int kListPx = 47;  // the look-ahead list, 700 twips

// Bold unless the order-entry default "Market Depth Split" is on.
const char* const kBoldable[] = {"hp",  "op", "H52", "CH",  "Vol", "lp",  "cp",
                                 "L52", "CL", "ltt", "ltp", "atp", "Net", "Netper"};

// The session's table of depth handles follows the slots (GetCurrentDepthNo reads it).
void SyncHandles() {
    auto& handles = session::Session().DepthWindowHandles;
    handles.ReDim(0, frmStkQt::kMaxWindows - 1);
    for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
        handles(i) = K().table.HandleAt(i);
    }
}

// The road calls the handler while any depth window is open; pausing is the windows' own.
void SyncRoad() {
    session::Flags().StkQtOpen = K().table.Count() > 0;
}

QString LayoutFile() {
    return session::ConfigFilePath(QStringLiteral("MktDepth"));
}

// The depth windows of each kind opened for another area; the count argument is one the
// openers ignore.
class DepthOpeners final : public modules::DepthCalls {
public:
    bool OpenMarketDepth(const modules::DepthOpening& o) override {
        QString board = o.board;
        frmStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product,
                                board);
        return true;
    }
    bool OpenSplitDepth(const modules::DepthOpening& o) override {
        QString board = o.board;
        frmMWStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, o.exchange, o.series, o.product, board);
        return true;
    }
    bool OpenSpreadDepth(const modules::DepthOpening& o) override {
        frmStkQtSpread::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product);
        return true;
    }
    // The two-exchange window takes the series where the others take the product.
    bool OpenTwoExchangeDepth(const modules::DepthOpening& o) override {
        frmNBStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series);
        return true;
    }
    // The market depth windows only: a split-layout window answers to a name of its own.
    QTabBar* CurrentDepthTabs() override {
        const int16_t number = frmStkQt::CurrentWindow();
        const auto& handles = session::Session().DepthWindowHandles;
        if (number < handles.LBound() || number > handles.UBound()) {
            return nullptr;
        }
        forms::FormBase* depth = forms::FormRegistry::FromWindowId(handles(number));
        return depth != nullptr ? depth->widget()->findChild<QTabBar*>(QStringLiteral("tabStkQt"))
                                : nullptr;
    }
    QString DepthSymbol(const forms::FormBase& window) override {
        const auto* depth = qobject_cast<const frmStkQt*>(window.widget());
        return depth != nullptr ? depth->DepthName() : QString();
    }
    void ApplyDepthTheme(forms::FormBase& window, const QString& theme) override {
        if (auto* depth = qobject_cast<frmStkQt*>(window.widget())) {
            depth->setCurrThemeName(theme);
        }
    }
    void SetTwoExchangeSymbol(const QString& symbol) override {
        frmNBStkQt::CaptionSymbol() = symbol.trimmed();
    }
    forms::FormBase* LoadedQuickWatch() override {
        if (!forms::FormRegistry::Exists<frmQuickWatch>()) {
            return nullptr;
        }
        frmQuickWatch& quick = forms::FormRegistry::Get<frmQuickWatch>();
        return quick.isLoaded() ? &quick : nullptr;
    }
    bool MarketDepthShown() override {
        for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
            const frmStkQt* w = frmStkQt::Window(i);
            if (w != nullptr && w->name() == QLatin1String("frmStkQt") && w->Visible()) {
                return true;
            }
        }
        return false;
    }
    forms::FormBase* BuiltDepthWindow(modules::DepthWindowKind kind) override {
        switch (kind) {
            case modules::DepthWindowKind::Market:
                return forms::FormRegistry::FindByName(QStringLiteral("frmStkQt"));
            case modules::DepthWindowKind::Spread:
                return forms::FormRegistry::FindByName(QStringLiteral("frmStkQtSpread"));
            case modules::DepthWindowKind::TwoExchange:
                break;
        }
        return forms::FormRegistry::FindByName(QStringLiteral("frmNBStkQt"));
    }
};

}  // namespace

namespace pelkui_depth {

void RegisterFrmStkQt() {
    modules::InstallAreaCalls<modules::DepthCalls, DepthOpeners>();
    modules::RegisterWindow<frmStkQt>(
        QStringLiteral("frmStkQt"),
        []() -> forms::FormBase* {
            // By name the program reaches the depth window last made current, else a new one.
            // (A window of the split layout answers to its own name.)
            const auto own = [](frmStkQt* w) { return w != nullptr && w->name() == "frmStkQt"; };
            if (frmStkQt* w = frmStkQt::Window(frmStkQt::CurrentWindow()); own(w)) {
                return w;
            }
            for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
                if (frmStkQt* w = frmStkQt::Window(i); own(w)) {
                    return w;
                }
            }
            // A window without an instrument yet: the user picks one with Go.
            QString board;
            return frmStkQt::GETSYMBOLCODE(QString(), QString(), 0, QString(), QString(), QString(),
                                           board);
        })
        .prices(notification::PriceWindow::Depth, [](intptr_t id) { frmStkQt::CallResponse(id); })
        .procedure(QStringLiteral("frmStkQt.MarketDepth_OrderEntry"),
                   P::Procedure([](const QVariantList& a) {
                       const auto tag = static_cast<int16_t>(a.value(1).toInt());
                       if (frmStkQt* w = frmStkQt::Window(tag)) {
                           w->MarketDepth_OrderEntry(a.value(0).toString(), tag,
                                                     a.value(2).toBool());
                       }
                       return QVariant();
                   }))
        .workspace();
}

}  // namespace pelkui_depth

namespace depth::stkqt {

Kind& K() {
    static Kind kind;
    return kind;
}

}  // namespace depth::stkqt

// ---- class level ----

namespace {
int16_t& CurrentSlot() {
    static int16_t slot = 0;
    return slot;
}
}  // namespace

int16_t frmStkQt::CurrentWindow() {
    return CurrentSlot();
}

void frmStkQt::MakeCurrent(int slot) {
    CurrentSlot() = static_cast<int16_t>(slot);
}

frmStkQt* frmStkQt::Window(int slot) {
    return K().table.At(slot);
}

int frmStkQt::DepthWindowCount() {
    return K().table.Count();
}

frmStkQt* frmStkQt::FindByDepthName(const QString& uniqueSymbol) {
    frmStkQt* found = nullptr;
    K().table.ForEach([&](frmStkQt& w) {
        if (found == nullptr && w.DepthName() == uniqueSymbol) {
            found = &w;
        }
    });
    return found;
}

bool frmStkQt::DepthWindowsLive() {
    return K().table.live;
}

int16_t frmStkQt::MenuDepthWindow() {
    return K().menuWindow;
}

bool& frmStkQt::SkipTabClick() {
    return K().skipTabClick;
}

bool& frmStkQt::BulkTabAdd() {
    return K().bulkTabAdd;
}

void frmStkQt::ResetForTests() {
    for (int i = 0; i < kMaxWindows; ++i) {
        if (frmStkQt* w = Window(i)) {
            w->closing_ = true;
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    K() = Kind{};
    SyncHandles();
    SyncRoad();
}

void frmStkQt::SetLive(bool live) {
    const bool was = K().table.live;
    K().table.live = live;
    if (live && !was) {
        // What the windows kept while paused is drawn now.
        K().table.ForEach([](frmStkQt& w) {
            if (w.pending_) {
                w.draw();
            }
        });
    }
}

frmStkQt& frmStkQt::Numbered(int instance) {
    return forms::FormRegistry::Instance<frmStkQt>(instance);
}

frmStkQt* frmStkQt::GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                  int32_t /*statCount*/, const QString& exch, const QString& series,
                                  const QString& product, QString& board, frmStkQt& (*make)(int)) {
    frmStkQt* opened = nullptr;
    err::Guard(QStringLiteral("frmStkQt.GETSYMBOLCODE::%1,%2")
                   .arg(DepthWindowCount())
                   .arg(kMaxWindows - 1),
               [&] {
                   const int slot = K().table.FreeSlot();
                   if (slot < 0) {
                       return;
                   }
                   frmStkQt& w = make(slot + 1);
                   w.slot_ = slot;
                   w.setTag(QString::number(slot));
                   w.ensureLoaded();
                   K().table.Take(slot, &w, w.hWnd());
                   SyncHandles();
                   SyncRoad();
                   modStrings::AddWindowName(QString::number(w.hWnd()));
                   if (QFileInfo::exists(LayoutFile()) &&
                       w.grid_->loadLayout(LayoutFile()) == grid::LayoutResult::Loaded &&
                       w.grid_->columnByField(QStringLiteral("Depth")) >= 0) {
                       w.grid_->table().setKeyField(QStringLiteral("Depth"));
                   } else {
                       w.prepareMemoryData();
                   }
                   w.cmbExchange_->setText(exch.trimmed().toUpper());
                   w.cmbProduct_->setText(product.trimmed().toUpper());
                   w.curVal_ = product.trimmed().toUpper();
                   if (board.trimmed().isEmpty()) {
                       board = mdlGenericCodes::GetBoardName(
                           mdlGenericCodes::GetRixBoardByUniqueID(iusymbol));
                   }
                   const QString boardCode =
                       board.trimmed().isEmpty() ? QString() : mdlGenericCodes::GetBoardCode(board);
                   if (!boardCode.isEmpty()) {
                       w.lblBoard_->setText(boardCode);
                   }
                   K().lastSymbol = isymbol;
                   K().lastExchange = exch;
                   K().lastSeries = series;
                   const QString type =
                       series.trimmed().isEmpty() ? isymbol.left(6) : QStringLiteral("EQUITY");
                   if (!isymbol.isEmpty()) {
                       w.setCaptionFor(exch, type, isymbol, iusymbol);
                   }
                   w.uniqueId_ = iusymbol;
                   w.depthName_ = iusymbol;
                   w.txtSymbol_->setText(isymbol);
                   if (!isymbol.isEmpty()) {
                       const QSignalBlocker block(w.tabs_);
                       const int tab = w.tabs_->addTab(depth::EscapeAmpersands(isymbol));
                       w.tabs_->setTabData(tab, w.lbltxtBoard());
                       w.shownTab_ = w.tabs_->tabText(tab) + QLatin1Char('|') + w.lbltxtBoard();
                   }
                   if (!iusymbol.trimmed().isEmpty()) {
                       w.request(0);
                   }
                   w.Show();
                   w.isSplit_Click();
                   w.placeAtBottomRight();
                   opened = &w;
               });
    return opened;
}

void frmStkQt::CallResponse(intptr_t id) {
    err::Guard(QStringLiteral("frmMarketDepth.CallResponse"), [&] {
        if (frmStkQt* w = K().table.ByHandle(static_cast<int32_t>(id))) {
            w->drain();
        }
    });
}

// ---- each window ----

frmStkQt::frmStkQt() : frmStkQt(QStringLiteral("frmStkQt")) {}

frmStkQt::frmStkQt(const QString& formName) : VbForm(formName) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Market Depth - "));
    buildControls();
    drawTimer_.setSingleShot(true);
    connect(&drawTimer_, &QTimer::timeout, this, [this] {
        if (pending_ && K().table.live) {
            draw();
        }
    });
}

frmStkQt::~frmStkQt() {
    if (slot_ >= 0 && K().table.At(slot_) == this) {
        K().table.Free(slot_);
        SyncHandles();
        SyncRoad();
    }
}

void frmStkQt::setCurrThemeName(const QString& theme) {
    themeName_ = theme;
    applyTheme();
}

void frmStkQt::applyTheme() {
    // The theme's 12-point cells and 8-point header are the design screen's: they follow the
    // window's scale as the rest of its text does.
    modules::SetScaledGridColours(*grid_, themeName_, std::min(scaleX_, scaleY_));
    fitGrid();  // the header's height follows its font
}

bool frmStkQt::LayoutChanged() const {
    return grid_->LayoutChanged;
}

void frmStkQt::setLayoutChanged(bool changed) {
    grid_->LayoutChanged = changed;
}

QLabel* frmStkQt::statLabel(const char* name) const {
    QPointer<QLabel>& kept = labels_[name];
    if (kept.isNull()) {
        kept = findChild<QLabel*>(QString::fromLatin1(name));
    }
    return kept.data();
}

QString frmStkQt::LabelText(const char* name) const {
    const QLabel* l = statLabel(name);
    return l != nullptr ? l->text() : QString();
}

bool frmStkQt::DetailShown() const {
    return !detail_->isHidden();
}

bool frmStkQt::UpShown() const {
    return !up_->isHidden();
}

bool frmStkQt::DownShown() const {
    return !down_->isHidden();
}

QString frmStkQt::isLevelCaption() const {
    return isLevel_->text();
}

QString frmStkQt::lbltxtBoard() const {
    return lblBoard_->text();
}

// ---- The symbol strip ----

void frmStkQt::PopulateEnums() {
    err::Guard(QStringLiteral("frmStkQt.PopulateEnums"), [&] {
        mdlGenericCodes::AddExch(*cmbExchange_);
        if (cmbExchange_->ListCount() > 0) {
            cmbExchange_->setListIndex(0);  // its Click fills the products
        }
    });
}

void frmStkQt::setSymbolText(const QString& text) {
    txtSymbol_->setText(text);
}

void frmStkQt::takeListEntry(bool board) {
    const int item = list_->SelectedItem();
    if (item > 0) {
        if (board) {
            lblBoard_->setText(list_->SubItemText(item));
        }
        setSymbolText(list_->ItemText(item).trimmed());
    }
    list_->hide();
}

void frmStkQt::placeList() {
    if (list_->ListCount() == 0) {
        list_->hide();
        return;
    }
    // Under the box, as wide as it, 700 twips high; above it when the window ends first (the
    // strip runs along the bottom of the window).
    const int listPx = ScaledY(kListPx);
    const QRect box(txtSymbol_->mapTo(this, QPoint(0, 0)), txtSymbol_->size());
    const int top = box.bottom() - 3 + listPx <= height() ? box.bottom() - 3 : box.top() - listPx;
    list_->setGeometry(box.left(), top, box.width(), listPx);
    list_->setColumnWidth(0, box.width() - 22);  // no horizontal scroll bar beside the vertical
    list_->raise();
}

void frmStkQt::txtSymbol_Change() {
    err::Guard(QStringLiteral("frmStkQt.txtSymbol_Change"), [&] {
        const QString text = txtSymbol_->text();
        const int n = static_cast<int>(text.trimmed().size());
        QString key;
        if (n == 1) {
            // The first character builds the candidates; the later ones move in them.
            key = frmQuickWatch::ListName(cmbExchange_->Text().trimmed(),
                                          cmbProduct_->Text().trimmed());
            list_->show();
        } else if (n > 1) {
            mdlGenericCodes::RollInTheList(text, *list_);
        }
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, *txtSymbol_, *list_, *cmbProduct_,
                                         static_cast<int16_t>(n));
        }
        placeList();
        if (text.isEmpty()) {
            list_->hide();
        }
    });
}

void frmStkQt::txtSymbol_GotFocus() {
    K().menuWindow = static_cast<int16_t>(slot_);
    const QString product = cmbProduct_->Text().trimmed();
    if (txtSymbol_->text().left(6) == product.left(6) && !product.isEmpty()) {
        txtSymbol_->end(false);
        return;
    }
    if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
        // The product's first letter lists its contracts; the product and a dash then
        // highlight the first of them.
        setSymbolText(product.left(1));
        setSymbolText(product + QLatin1Char('-'));
        txtSymbol_->end(false);
    } else {
        txtSymbol_->selectAll();
    }
}

void frmStkQt::txtSymbol_KeyDown(int16_t& key) {
    err::Guard(QStringLiteral("frmStkQt. "), [&] {
        K().menuWindow = static_cast<int16_t>(slot_);
        if (key == 40) {
            if (list_->isVisible()) {
                list_->setFocus();
            }
            key = 0;
        }
    });
}

void frmStkQt::txtSymbol_KeyPress(int16_t& key) {
    err::Guard(QStringLiteral("frmStkQt.txtSymbol_KeyPress"), [&] {
        if (key == 13) {
            key = 0;
            if (list_->isVisible()) {
                takeListEntry(true);
            }
            if (cmdDepth_->isEnabled()) {
                cmdDepth_->setFocus();
            }
            list_->hide();
            cmdDepth_Click();
            return;
        }
        const QString product = cmbProduct_->Text().trimmed();
        if (product.isEmpty() || txtSymbol_->text().trimmed() != product) {
            return;
        }
        // The box holds the bare product: it is not edited away.
        if (key == 8 || key == 32) {
            key = 0;
        } else if (key == 46) {
            setSymbolText(product);
            key = 0;
        } else if (txtSymbol_->selectedText().size() > 1) {
            key = 0;
        } else {
            return;
        }
        txtSymbol_->end(false);
    });
}

void frmStkQt::Load() {
    K().table.live = true;
    // Laid out for the design screen, then scaled with its controls, fonts and grid rows.
    setFixedWidth(kWidthPx);
    resize(kWidthPx, kGridPx + kSelectPx + kTabPx + 2);
    grid::GridAppearance a = grid_->appearance();
    a.scrollBars = allLevelsView() ? 2 : 0;
    a.rowHeight = kRowPx;
    grid_->setAppearance(a);
    forms::ScaleFormToScreen(*this);
    scaleX_ = forms::ScaleRatioX();
    scaleY_ = forms::ScaleRatioY();
    minHeight_ = height();
    const bool split = mdlMain::OrderEntryDefaults().DepthSplit != 0;
    for (const char* name : kBoldable) {
        if (QLabel* l = statLabel(name)) {
            QFont f = l->font();
            f.setBold(!split);
            l->setFont(f);
        }
    }
    fitColumns();
    isLevel_->setVisible(session::EditionIn({Edition::Mbrtl, Edition::Ulvan}));
    fitGrid();
    if (session::IsEdition(Edition::Ulvan)) {
        cmbExchange_->setEnabled(false);
        cmbProduct_->setEnabled(false);
    }
    PopulateEnums();
    mdlMainGenericCode::Log(QStringLiteral("F6 Form Load 0"));
}

void frmStkQt::Activate() {
    lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    isShown_ = true;
    frmStkQt::MakeCurrent(slot_);
    K().menuWindow = static_cast<int16_t>(slot_);
    SetLive(true);
}

void frmStkQt::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        detail_->hide();
        unloadForm(forms::UnloadMode::Code);
    }
}

bool frmStkQt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->view() && event->type() == QEvent::Resize) {
        // The first size comes before the grid shows.
        QTimer::singleShot(0, this, [this] { fitColumns(); });
    }
    return VbForm::eventFilter(watched, event);
}

void frmStkQt::mouseReleaseEvent(QMouseEvent* event) {
    frmStkQt::MakeCurrent(slot_);
    VbForm::mouseReleaseEvent(event);
}

void frmStkQt::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    err::Guard(QStringLiteral("Form_QueryUnload"), [&] {
        // Closing one window pauses the kind until another is activated; the others keep
        // draining meanwhile.
        K().table.live = false;
        modStrings::RemoveWindowName(QString::number(hWnd()));
        HookModule::UnhookWindow(container());
    });
}

void frmStkQt::askSaveLayout() {
    if (!LayoutChanged()) {
        return;
    }
    if (!closing_ &&
        prompt::MsgBox(QStringLiteral("Do you want to save the current layout of the Grid?"),
                       prompt::vbQuestion | prompt::vbYesNo,
                       QStringLiteral("Save Market Depth Layout?")) == prompt::vbYes) {
        grid_->saveLayout(LayoutFile());
    }
    setLayoutChanged(false);
}

void frmStkQt::Unload(bool& /*cancel*/) {
    err::Guard(QStringLiteral("StkQt Form_Unload"), [&] {
        detail_->hide();
        askSaveLayout();
        if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
            mdlMainGenericCode::Log(QStringLiteral("<--Remove Filter---> : ") + Caption() +
                                    QStringLiteral(" : ") + QString::number(hWnd()));
            depth::RemoveFilter(hWnd());
        }
        isShown_ = false;
    });
    // The slot is free for the next window whatever happened above.
    K().table.Free(slot_);
    SyncHandles();
    SyncRoad();
}

void frmStkQt::closeWithEscape() {
    depth::RemoveFilter(hWnd());
    askSaveLayout();
    unloadForm(forms::UnloadMode::Code);
}
