#include "watch/frmMW.h"
#include "watch/WatchFieldNames.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/files/SaveFailure.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyCodes.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/platform/window.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "watch/WatchColumns.h"
#include "watch/WatchCompute.h"
#include "watch/WatchDepth.h"
#include "watch/WatchKeys.h"
#include "watch/WatchListStore.h"
#include "watch/WatchRows.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "watch/frmComputation.h"
#include "watch/frmMWConfig.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

const QString kTitle = QStringLiteral("Pelk Kvo");
const QString kCaptionHead = QStringLiteral("My Watch :: ");

struct Registry {
    std::vector<QPointer<frmMW>> windows;
    std::vector<int32_t> handles;
    std::vector<QString> openNames;  // caption up to its first "]", per open window
    int16_t next = 0;
    int16_t current = -1;
    int16_t focused = -1;
    int32_t loadedCount = 0;
    bool suspended = false;
    bool menuRefresh = false;  // the next left click refreshes the main window's items
    QStringList symbols;
    QString searchWord;
    QTimer* searchTimer = nullptr;
};

Registry& R() {
    static Registry registry;
    return registry;
}

int32_t Edition() {
    return session::Session().Edition;
}

QString WithoutDefault(QString text) {
    return text.remove(QStringLiteral("(DEFAULT)"), Qt::CaseInsensitive);
}

QString MwIniPath() {
    return session::ConfigFilePath(QStringLiteral("MW.INI"));
}

QString LayoutBase(const QString& listName) {
    return session::ConfigFilePath(listName);
}

void SyncSessionHandles() {
    auto& handles = session::Session().MarketWatchHandles;
    const int n = static_cast<int>(R().handles.size());
    handles.ReDim(std::max(n - 1, 0));
    for (int i = 0; i < n; ++i) {
        handles(i) = R().handles[static_cast<size_t>(i)];
    }
    session::Session().CurrentWatchSlot = std::max<int16_t>(R().current, 0);
}

frmMW* WindowByHandle(int32_t hwnd) {
    for (int i = std::min<int>(R().current, static_cast<int>(R().handles.size()) - 1); i >= 0;
         --i) {
        if (R().handles[static_cast<size_t>(i)] == hwnd) {
            return R().windows[static_cast<size_t>(i)].data();
        }
    }
    return nullptr;
}

// The main window, for its size and state; its menus are reached through its calls.
QWidget* MainWindow() {
    forms::FormBase* main = forms::FormRegistry::FindByName(QStringLiteral("frmMainRix"));
    return main != nullptr ? main->widget() : nullptr;
}

void CallProcedure(const QString& name, const QVariantList& args = {}) {
    mdlMainGenericCode::Procedures::Call(name, args);
}

void ApplyItemState(const QString& name, const watch::ItemState& state) {
    if (QAction* a = modules::MainWindow().Action(name)) {
        if (state.enabled) {
            a->setEnabled(*state.enabled);
        }
        if (state.visible) {
            a->setVisible(*state.visible);
        }
    }
}

// "Market Movement" and "BBO Depth" of the main window follow whether any watch is loaded.
void EnableWatchMenus(bool enabled) {
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    for (const char* item : {"mniMarketMovement", "mniMarketDepth"}) {
        if (QAction* a = modules::MainWindow().Action(QString::fromLatin1(item))) {
            a->setEnabled(enabled);
        }
    }
}

// What the other areas ask of the watch.
class WatchOfProgram final : public modules::WatchCalls {
public:
    void MW_EQOddLotOrderEntry(const QString& side) override {
        if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
            w->MW_EQOddLotOrderEntry(side);
        }
    }
};

const bool kRegistered = [] {
    auto registration =
        modules::RegisterWindow<frmMW>(QStringLiteral("frmMW"), []() -> forms::FormBase* {
            // By name the program reaches an open watch, else a watch of the default list.
            for (auto it = R().windows.rbegin(); it != R().windows.rend(); ++it) {
                if (!it->isNull()) {
                    return it->data();
                }
            }
            if (!frmMW::CheckMaximumWatches(QStringLiteral("(DEFAULT)"))) {
                return nullptr;
            }
            return frmMW::Window(frmMW::CurrentWatch());
        }).prices(notification::PriceWindow::Watch, [](intptr_t id) {
              frmMW::CallResponse(id);
          }).calls<modules::WatchCalls, WatchOfProgram>();
    // Menu commands of the main window act on the focused watch.
    const auto onFocused = [](const QString& command) {
        return std::function<void()>([command] {
            if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
                w->RunCommand(command);
            }
        });
    };
    registration.procedure(QStringLiteral("frmMW.mBuy_Click"),
                           onFocused(QStringLiteral("mBuy_Click")));
    registration.procedure(QStringLiteral("frmMW.mSell_Click"),
                           onFocused(QStringLiteral("mSell_Click")));
    registration.procedure(QStringLiteral("frmMW.miRemoveScrip_Click"),
                           onFocused(QStringLiteral("DeleteScrip")));
    for (const char* command :
         {"mniOrderBook_Click", "mniSpdOrderBook_Click", "mniEQTradeBook_Click"}) {
        registration.procedure(QStringLiteral("frmMW.") + QLatin1String(command),
                               onFocused(QString::fromLatin1(command)));
    }
    using Launcher = void (frmMW::*)(const QString&);
    for (const auto& [launcher, run] :
         {std::pair<const char*, Launcher>{"MW_OrderEntry", &frmMW::MW_OrderEntry},
          std::pair<const char*, Launcher>{"MW_EOrderEntry", &frmMW::MW_EOrderEntry}}) {
        registration.procedure(
            QStringLiteral("frmMW.") + QLatin1String(launcher),
            mdlMainGenericCode::Procedures::Procedure([run = run](const QVariantList& a) {
                if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
                    (w->*run)(a.value(0).toString());
                }
                return QVariant();
            }));
    }
    registration.workspace();
    return true;
}();

}  // namespace

frmMW::frmMW() : VbForm(QStringLiteral("frmMW")) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Pelk Watch"));
    grid_ = watch::CreateQuoteGrid(this);
    subGrid_ = watch::CreateQuoteGrid(this);
    if (grid_ != nullptr) {
        grid_->widget()->setObjectName(QStringLiteral("grdMW"));
        auto& e = grid_->events();
        e.GotFocus = [this] { R().focused = GetWindowNo(); };
        e.OnKeyDown = [this](int32_t key, int32_t modifier) { grdMW_KeyDown(key, modifier); };
        e.OnKeyPress = [this](int16_t& key) { grdMW_KeyPress(key); };
        e.OnDblClick = [this] { grdMW_DblClick(); };
        e.OnClick = [this] { grdMW_Click(); };
        e.OnMouseDown = [this](int32_t button, int32_t, int32_t x, int32_t y) {
            pointerX_ = button == 1 ? x : 1;
            pointerY_ = button == 1 ? y : 1;
            // A "+" under "D" marks an instrument with options: its chain opens.
            if (grid_->GetColumnHeader(x, y).trimmed() == QLatin1String("D") &&
                grid_->GetCellValue(x, y).trimmed() == QLatin1String("+")) {
                OptionChainFromMark();
            }
        };
        e.OnMouseUp = [this](int32_t button, int32_t, int32_t x, int32_t y) {
            grdMW_MouseUp(button, x, y);
        };
    }
    if (subGrid_ != nullptr) {
        subGrid_->widget()->setObjectName(QStringLiteral("grdMW1"));
        watch::DefineFieldGrid(*subGrid_);
    }
    depthGrid_ = new grid::DataGrid(this);
    depthGrid_->setObjectName(QStringLiteral("grdThis"));
    watch::DefineQuickDepth(*depthGrid_);
    {
        auto& e = depthGrid_->events;
        e.OnMouseUp = [this](int, int, int x, int y) { depthPointer_ = QPoint(x, y); };
        e.OnClick = [this] { grdThis_OnClick(); };
        e.OnDblClick = [this] { grdThis_OnDblClick(); };
        e.OnKeyPress = [this](int16_t& key) {
            if (key == '+' || key == '-') {
                QuickDepth_OrderEntry(key == '+' ? QStringLiteral("BUY") : QStringLiteral("SELL"));
            }
        };
    }
    // The watch fills its workspace instead of being scaled with its controls; its grids still
    // follow the screen: columns, rows and text as in every scaled window.
    const QSize screen = forms::ScreenSize();
    screenScale_ = QSizeF(screen.width() / 1024.0, screen.height() / 786.0);
    for (controls::IQuoteGrid* quotes : {grid_, subGrid_}) {
        if (quotes != nullptr) {
            quotes->widget()->setProperty(forms::kColumnScaleProperty, screenScale_);
        }
    }
    depthGrid_->setProperty(forms::kColumnScaleProperty, screenScale_);
    // The field values reach the side panel's right edge, as the quick depth's columns do.
    if (subGrid_ != nullptr) {
        for (QHeaderView* header : subGrid_->widget()->findChildren<QHeaderView*>()) {
            if (header->orientation() == Qt::Horizontal) {
                header->setStretchLastSection(true);
            }
        }
    }
    // The quick depth's text, its band's and headers' with it, grows no more than the smaller
    // ratio, as the watch grids' text does.
    if (QFont text = depthGrid_->font(); text.pointSizeF() > 0) {
        text.setPointSizeF(text.pointSizeF() *
                           std::min(screenScale_.width(), screenScale_.height()));
        depthGrid_->setFont(text);
    }
    // Its four columns share the box's width: the theme's larger text scrolls none of them out
    // of a narrow panel.
    depthGrid_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    split_ = new QPushButton(this);
    split_->setObjectName(QStringLiteral("cmdSplit"));
    split_->setFlat(true);
    split_->setCursor(Qt::ArrowCursor);
    connect(split_, &QPushButton::clicked, this, [this] { cmdSplit_Click(); });
    lblMWIndex_ = new QLabel(this);
    lblMWIndex_->setObjectName(QStringLiteral("lblMWIndex"));
    lblMWIndex_->hide();
    lblWSIndex_ = new QLabel(QStringLiteral("aaa"), this);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();
    resize(forms::Twips::toPx(15000), forms::Twips::toPx(6000));
}

frmMW::~frmMW() = default;

QString frmMW::caption() const {
    return windowTitle();
}

// ---- registry -----------------------------------------------------------------------------

frmMW* frmMW::Window(int number) {
    if (number < 0 || number >= static_cast<int>(R().windows.size())) {
        return nullptr;
    }
    return R().windows[static_cast<size_t>(number)].data();
}

int16_t frmMW::CurrentWatch() {
    return R().current;
}

int16_t frmMW::FocusedWatch() {
    return R().focused;
}

int32_t frmMW::OpenWatchCount() {
    return mdlMainGenericCode::State().OpenWatchCount;
}

QStringList frmMW::OpenWatchNames() {
    QStringList names;
    for (const QString& n : R().openNames) {
        if (!n.isEmpty()) {
            names << n;
        }
    }
    return names;
}

int32_t frmMW::LoadedWatchCount() {
    return R().loadedCount;
}

void frmMW::ResetForTests() {
    for (const QPointer<frmMW>& w : R().windows) {
        if (!w.isNull()) {
            w->closing_ = true;
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    R() = Registry{};
    mdlMainGenericCode::State().OpenWatchCount = 0;
    SyncSessionHandles();
}

QString frmMW::ListNameOf(const QString& caption) {
    if (!caption.startsWith(kCaptionHead)) {
        return {};
    }
    const qsizetype end = caption.indexOf(QStringLiteral(" :: ["), kCaptionHead.size());
    return end < 0 ? QString() : caption.mid(kCaptionHead.size(), end - kCaptionHead.size());
}

QString frmMW::ThemeOf(const QString& caption) {
    const qsizetype open = caption.indexOf(QLatin1Char('['));
    const qsizetype close = caption.indexOf(QLatin1Char(']'), open + 1);
    return open < 0 || close < 0 ? QString() : caption.mid(open + 1, close - open - 1);
}

bool frmMW::IsValidListName(const QString& name) {
    // Spaces inside a name are fine in a file name ("MY WATCH"); separators are not.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_@.\\- ]+$"));
    const QString bare = WithoutDefault(name).trimmed();
    if (bare.isEmpty()) {
        return name.contains(QStringLiteral("(DEFAULT)"), Qt::CaseInsensitive);
    }
    return allowed.match(bare).hasMatch();
}

int16_t frmMW::GetWindowNo() const {
    for (int i = std::min<int>(R().current, static_cast<int>(R().handles.size()) - 1); i >= 0;
         --i) {
        if (R().handles[static_cast<size_t>(i)] == hWnd()) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

// ---- opening ------------------------------------------------------------------------------

bool frmMW::CheckMaximumWatches(const QString& listName, const QString& theme) {
    bool opened = false;
    err::Guard(QStringLiteral("frmMainOS.CheckMaximumWatches"), [&] {
        Registry& r = R();
        const int32_t maximum = watch::Feed().MaxWatches();
        int32_t count = 0;
        if (r.next != 0) {
            const QString wanted = WithoutDefault(listName).trimmed().toUpper();
            for (const QString& entry : r.openNames) {
                if (entry.left(12).compare(kCaptionHead, Qt::CaseInsensitive) != 0) {
                    continue;
                }
                const QString own = WithoutDefault(ListNameOf(entry)).trimmed().toUpper();
                if (own == wanted) {
                    prompt::MsgBox(QStringLiteral("This watch list is already open."),
                                   prompt::vbInformation, kTitle);
                    // The dealer asked for that list: its watch comes to the front.
                    for (const QPointer<frmMW>& w : r.windows) {
                        if (!w.isNull() &&
                            WithoutDefault(w->listName()).trimmed().toUpper() == wanted) {
                            w->Show();
                            break;
                        }
                    }
                    return;
                }
                ++count;
            }
        }
        if (count >= maximum) {
            mdlMainGenericCode::State().OpenWatchCount =
                std::min(mdlMainGenericCode::State().OpenWatchCount, maximum);
            prompt::MsgBox(QStringLiteral("Maximum watches Opened. Please Close anyone and try "
                                          "again."),
                           prompt::vbInformation, kTitle);
            if (forms::FormBase* navigator =
                    forms::FormRegistry::FindByName(QStringLiteral("frmMWList"))) {
                navigator->Hide();
            }
            return;
        }
        if (mdlMainGenericCode::State().OpenWatchCount >= maximum) {
            prompt::MsgBox(QStringLiteral("Maximum watches Opened. Please Close anyone and try "
                                          "again."),
                           prompt::vbExclamation, kTitle);
            return;
        }
        const int number = r.next;
        Build(listName, theme, number);
        ++r.next;
        if (mdlMainGenericCode::State().OpenWatchCount < maximum) {
            ++mdlMainGenericCode::State().OpenWatchCount;
        }
        opened = true;
    });
    return opened;
}

void frmMW::Build(const QString& listName, const QString& theme, int n) {
    Registry& r = R();
    const size_t size = static_cast<size_t>(n) + 1;
    if (r.windows.size() < size) {
        r.windows.resize(size);
        r.handles.resize(size, 0);
    }
    frmMW& w = forms::FormRegistry::Instance<frmMW>(n + 1);
    w.number_ = n;
    r.windows[static_cast<size_t>(n)] = &w;
    w.setCaption(kCaptionHead + listName + QStringLiteral(" :: [") + theme +
                 QStringLiteral("] - 0 of ") + QString::number(watch::Feed().MaxInstruments()));
    w.ensureLoaded();
    r.current = static_cast<int16_t>(n);
    w.lblMWIndex_->setText(QString::number(n));
    w.lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    if (w.grid_ == nullptr) {
        prompt::MsgBox(QStringLiteral("NEW MKTWATCH: the quote grid is not available"),
                       prompt::vbCritical);
        return;
    }
    const QString layout = LayoutBase(listName) + QStringLiteral(".$$$");
    bool fromLayout = false;
    if (IsValidListName(listName) && QFileInfo::exists(layout)) {
        err::GuardSilent(QStringLiteral("frmMW.ReadSettings"), [&] {
            w.grid_->ReadSettings(layout);
            fromLayout = w.grid_->ColCount() > 0 && !w.grid_->GetColHeader(0).isEmpty();
        });
        if (fromLayout) {
            // A foreign file without the row key is no layout of a watch.
            fromLayout = false;
            for (int i = 0; i < w.grid_->ColCount(); ++i) {
                fromLayout =
                    fromLayout || w.grid_->GetColHeader(i) == QLatin1String("UniqueSymbol");
            }
            if (!fromLayout) {
                w.grid_->ClearGDI();
                mdlMainGenericCode::Log(QStringLiteral("Watch layout %1 is not a watch "
                                                       "layout; the edition's columns are used")
                                            .arg(layout));
            }
        }
    } else if (!IsValidListName(listName)) {
        mdlMainGenericCode::Log(
            QStringLiteral("Watch list name %1 names no layout file").arg(listName));
    }
    if (fromLayout) {
        w.grid_->SetFieldSortable(QStringLiteral("Symbol"));
        if (Edition() != 3 && Edition() != 4) {
            w.grid_->SetFieldSortable(QStringLiteral("Exchange"));
        }
        if (Edition() == 2) {
            for (const char* c : {"Series", "Volume", "%Change"}) {
                w.grid_->SetFieldSortable(QString::fromLatin1(c));
            }
        }
    } else {
        watch::DefineColumnSet(*w.grid_, Edition(), w.gridRoom());
    }
    watch::Setup().ApplyColumnColours(*w.grid_, theme);
    w.ApplyQuickDepthTheme(theme);
    w.Show();
    r.handles[static_cast<size_t>(n)] = w.hWnd();
    SyncSessionHandles();
    const QString name = w.caption().left(w.caption().indexOf(QLatin1Char(']')) + 1).trimmed();
    if (r.openNames.size() < size) {
        r.openNames.resize(size);
    }
    r.openNames[static_cast<size_t>(n)] = name;
    // From the first watch of the run on, alerts may bring up their pop-up.
    messagecentre::State().WatchOpened = true;
}

void frmMW::ApplyQuickDepthTheme(const QString& theme) {
    // Its text grows no more than the smaller ratio, as the watch grids' text does.
    modules::SetScaledGridColours(*depthGrid_, theme,
                                  std::min(screenScale_.width(), screenScale_.height()));
}

void frmMW::CallMyWatch(const QStringList& symbols) {
    R().symbols = symbols;
}

void frmMW::PrepareGetsnapshot() {
    err::Guard(QStringLiteral("frmMW.PrepareGetsnapshot"), [] {
        frmMW* w = Window(R().current);
        if (w == nullptr || w->closing_) {
            return;  // the current watch has closed
        }
        const QStringList& list = R().symbols;
        // Empty entries are passed over, so the cap counts instruments.
        const int maximum = watch::Feed().MaxInstruments();
        QStringList chosen;
        for (int i = 1; i < list.size() && chosen.size() < maximum; ++i) {
            if (!list[i].trimmed().isEmpty()) {
                chosen << list[i].trimmed();
            }
        }
        w->requestList_ = (chosen.join(QLatin1Char('|')) + QLatin1Char(';')).toStdU16String();
        w->request_.SymbolList = w->requestList_.data();
        w->request_.FlagText = w->requestFlag_.data();
        watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
        watch::Feed().SeedCharts(chosen.join(QLatin1Char('|')));
        PopulateGridData(list, w->hWnd());
        watch::Feed().Snapshot(w->hWnd(), "GETMWINFO", &w->request_,
                               static_cast<int32_t>(sizeof w->request_));
    });
}

void frmMW::AskPrices(const char* topic, const QString& symbolList, const QString& chartKeys) {
    HeldRequest& held = heldRequests_.emplace_back();
    held.list = symbolList.toStdU16String();
    held.record.SymbolList = held.list.data();
    held.record.FlagText = held.flag.data();
    watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
    watch::Feed().SeedCharts(chartKeys);
    watch::Feed().Snapshot(hWnd(), topic, &held.record, static_cast<int32_t>(sizeof held.record));
}

void frmMW::PopulateGridData(const QStringList& symbols, int32_t hwnd, bool rowTarget,
                             bool insert) {
    err::Guard(QStringLiteral("frmMW.PopulateGridData"), [&] {
        frmMW* w = rowTarget ? WindowByHandle(hwnd) : Window(R().current);
        if (w == nullptr || w->grid_ == nullptr || w->closing_) {
            return;
        }
        const int maximum = watch::Feed().MaxInstruments();
        int added = 0;
        for (const QString& e : symbols) {
            if (e.trimmed().isEmpty()) {
                continue;
            }
            if (w->grid_->RowCount() - 1 >= maximum || added >= maximum) {
                break;
            }
            if (w->grid_->Locate(e.trimmed())) {
                continue;  // one row per instrument
            }
            watch::AddInstrumentRow(*w->grid_, e, Edition(), insert);
            ++added;
        }
        w->refreshCaptionCount();
    });
}

void frmMW::refreshCaptionCount() {
    int rows = 0;
    for (int i = 1; i < grid_->RowCount(); ++i) {
        if (!grid_->IndexByValue(i, QStringLiteral("UniqueSymbol")).isEmpty()) {
            ++rows;
        }
    }
    setCaption(watch::CountedCaption(caption(), rows, watch::Feed().MaxInstruments()));
}

// ---- live update --------------------------------------------------------------------------

void frmMW::CallResponse(intptr_t id) {
    err::Guard(QStringLiteral("frmmw.CallResponse "), [id] {
        frmMW* w = WindowByHandle(static_cast<int32_t>(id));
        if (w == nullptr || w->grid_ == nullptr || w->closing_) {
            return;
        }
        // Caller-owned text buffers of the record, sized once per notification.
        static std::array<std::vector<char>, 11> buffers = [] {
            std::array<std::vector<char>, 11> b;
            for (size_t i = 0; i < b.size(); ++i) {
                b[i].assign(rec::kPriceUpdateTextCapacity[i] + 1, '\0');
            }
            return b;
        }();
        rec::PriceUpdateRec record{};
        char** texts[] = {&record.Series,       &record.DisplayName,  &record.UniqueSymbol,
                          &record.DerivMark,    &record.IpoQty,       &record.TotalTradedValue,
                          &record.ContractText, &record.SymbolStatus, &record.SectorCode,
                          &record.BoardCode,    &record.Spare};
        const auto compute = [w](int32_t row, const QString& column) {
            return watch::Setup().ComputeFormula(*w->grid_, row, column);
        };
        // Prices add no rows: the counted caption is set once per drain, after its last
        // record, and before a drain cut short by the budget.
        bool applied = false;
        const auto count = [w, &applied] {
            if (!applied) {
                return;
            }
            const int32_t rows = w->grid_->RowCount() - 1;
            const int32_t maximum = watch::Feed().MaxInstruments();
            const QString shown = w->caption();
            CaptionCount& kept = w->counted_;
            if (rows == kept.rows && maximum == kept.maximum && shown == kept.caption) {
                return;
            }
            const QString counted = watch::CountedCaption(shown, rows, maximum);
            if (shown != counted) {
                w->setCaption(counted);
            }
            kept = {rows, maximum, w->caption()};
        };
        int32_t status = 1;
        while (status >= 0 && !w->closing_) {
            if (!notification::NotifyPump::Budget::Take()) {
                count();
                // The turn's budget is spent: come back for the rest without waiting for the
                // next price.
                platform::PostMessage(mdlMainGenericCode::ClientHandle(),
                                      notification::NotifyMessage(),
                                      +notification::NotifyCode::WatchPrices, id);
                return;
            }
            // A text the feed leaves alone reads as empty, as from a cleared buffer.
            for (size_t i = 0; i < buffers.size(); ++i) {
                buffers[i].front() = '\0';
                *texts[i] = buffers[i].data();
            }
            watch::Feed().Pull(static_cast<int32_t>(id), record, status);
            if (status < 0) {
                break;
            }
            if (w->staleMark_ != nullptr) {
                w->staleMark_->hide();
            }
            if (watch::ApplyPriceRecord(*w->grid_, record, Edition(), compute)) {
                applied = true;
                const QLatin1StringView unique = watch::TextsOf(record).unique;
                if (watch::ShowsSelected(*w->grid_, unique)) {
                    w->FillUpSubGrid();
                    w->fnAddStkQt();
                }
            }
        }
        count();
    });
}

bool frmMW::pricesStale() const {
    return staleMark_ != nullptr && !staleMark_->isHidden();
}

void frmMW::MarkPricesStale() {
    if (staleMark_ == nullptr) {
        staleMark_ = new QLabel(QStringLiteral("prices not updating"), this);
        staleMark_->setObjectName(QStringLiteral("lblPricesStale"));
        staleMark_->setAutoFillBackground(true);
        QPalette p = staleMark_->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, QColor(255, 255, 255));
        staleMark_->setPalette(p);
        staleMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    staleMark_->adjustSize();
    staleMark_->move(std::max(0, width() - staleMark_->width() - 4), 2);
    staleMark_->show();
    staleMark_->raise();
}

// ---- window events ------------------------------------------------------------------------

void frmMW::Load() {
    err::Guard(QStringLiteral("frmMW.Load"), [this] {
        mdlMainGenericCode::FillWatchFieldNames();
        if (subGrid_ != nullptr) {
            watch::FillSubGridFieldNames(*subGrid_, mdlMainGenericCode::WatchFieldNames());
        }
        ++R().loadedCount;
        EnableWatchMenus(true);
        place();
        placeFromWorkSpace();
        QWidget* main = MainWindow();
        if (main != nullptr) {
            if (QAction* logOn = modules::MainWindow().Action(QStringLiteral("mniLogOn"))) {
                logOn->setEnabled(false);
            }
            const QString user = mdlMain::Get_UserName();
            const bool three = Edition() == 3;
            const std::pair<const char*, QString> captions[] = {
                {"mniOrderBook", (three ? QStringLiteral("Local - Blotter ")
                                        : QStringLiteral("Local Order Book ")) +
                                     user},
                {"mniEQTradeBook", (three ? QStringLiteral("Local - Executions ")
                                          : QStringLiteral("Local Trade Book ")) +
                                       user},
                {"mniSpdOrderBook", QStringLiteral("Local Spread Order Book ") + user}};
            for (const auto& [item, text] : captions) {
                if (QAction* a = modules::MainWindow().Action(QString::fromLatin1(item))) {
                    a->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
                }
            }
            if (session::Flags().DealerRiskAllowed) {
                if (QAction* a = modules::MainWindow().Action(QStringLiteral("mniDealerRisk"))) {
                    a->setEnabled(true);
                }
            }
        }
        R().menuRefresh = true;
        session::Flags().MWClosed = false;
    });
}

// Left 10 twips, the width of the main window's client area, below the ticker and above the
// customised ticker. The client area already excludes the menu, tool and status bars, so only
// the windows docked inside it are taken off. A watch loads before it has its frame: it takes
// the workspace it opens in, and its own height leaves room for the caption and frame that
// come on top of it.
void frmMW::place() {
    QWidget* area = container() != nullptr ? container()->parentWidget() : nullptr;
    QSize frame;
    if (area == nullptr && forms::FormRegistry::MdiArea() != nullptr) {
        area = forms::FormRegistry::MdiArea()->viewport();
        frame = forms::CaptionAndFrame(*this);
    }
    if (area == nullptr) {
        return;
    }
    const double tw = forms::Twips::perPixel();
    const auto visibleHeight = [](const char* form) -> double {
        forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(form));
        return f != nullptr && f->Visible() ? f->Height() : 0.0;
    };
    const char* ticker = session::Flags().TickerMode != 0 ? "frmRollingTicker" : "frmTicker";
    const double tickerHeight = visibleHeight(ticker);
    double top = tickerHeight;
    double height = std::abs(area->height() * tw - 125) - tickerHeight;
    // The message centre docks at the foot of the workspace while "Message Center" is ticked.
    QWidget* main = MainWindow();
    QAction* centre =
        main != nullptr ? modules::MainWindow().Action(QStringLiteral("miMsgCenter")) : nullptr;
    if (forms::FormBase* messages =
            forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow"));
        messages != nullptr && centre != nullptr && centre->isChecked() &&
        height - messages->Height() > 0) {
        height -= messages->Height();
    }
    // The quick order entry, when shown, docks directly above the message centre.
    if (forms::FormBase* quick = forms::FormRegistry::FindByName(QStringLiteral("frmQOrderEntry"));
        quick != nullptr && quick->Visible()) {
        const double entry = quick->container()->frameGeometry().height() * tw;
        if (height - entry > 0) {
            height -= entry;
        }
    }
    if (forms::FormBase* custom =
            forms::FormRegistry::FindByCaption(QStringLiteral("Customise Ticker"))) {
        top += custom->Height();
        if (custom->Visible()) {
            height -= custom->Height();
        }
    }
    // It ends at the workspace's right edge: a full width from 10 twips in would push its
    // close box out and give the workspace a scroll bar.
    const int left = 10;
    const int width = static_cast<int>(
        forms::Twips::fromPx(area->width() - forms::Twips::toPx(left) - frame.width()));
    height -= frame.height() * tw;
    Move(left, static_cast<int>(top), width, static_cast<int>(std::max(height, 0.0)));
}

// A workspace being loaded hands the watch its saved place: it moves right and down and
// shrinks to it, never the other way; with the main window minimised it takes the saved size
// at the left edge below the ticker.
void frmMW::placeFromWorkSpace() {
    const session::WindowPlacement& p = session::PendingWatchPlacement();
    QWidget* main = MainWindow();
    int left = Left();
    int top = Top();
    int width = Width();
    int height = Height();
    if (main != nullptr && main->isMinimized()) {
        left = static_cast<int>(forms::Twips::perPixel());
        forms::FormBase* ticker = forms::FormRegistry::FindByName(QStringLiteral("frmTicker"));
        top = ticker != nullptr ? ticker->Height() : 0;
        width = p.Width > 0 ? p.Width : width;
        height = p.Height > 0 ? p.Height : height;
    } else {
        left = p.Left > 0 && p.Left > left ? p.Left : left;
        top = p.Top > 0 && p.Top > top ? p.Top : top;
        width = p.Width > 0 && p.Width < width ? p.Width : width;
        height = p.Height > 0 && p.Height < height ? p.Height : height;
    }
    Move(left, top, width, height);
}

void frmMW::Activate() {
    err::Guard(QStringLiteral("frmMW.Activate"), [this] {
        session::Flags().MWClosed = false;
        mdlMainGenericCode::State().WatchSaveOnClose = true;
        lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
        R().focused = GetWindowNo();
    });
}

void frmMW::focusInEvent(QFocusEvent* event) {
    VbForm::focusInEvent(event);
    R().focused = GetWindowNo();
}

void frmMW::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    err::Guard(QStringLiteral("frmMW.Form_Resize"), [this] { layoutControls(); });
}

void frmMW::layoutControls() {
    if (grid_ == nullptr) {
        return;
    }
    const auto px = [](double twips) { return forms::Twips::toPx(twips); };
    const double tw = forms::Twips::perPixel();
    const double W = width() * tw;
    const double H = height() * tw;
    const double v = style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    const double h = v;
    // The side panel is as wide, and the quick depth as high, as the screen makes them.
    const double side = 4675 * screenScale_.width();
    const double depth = 2595 * screenScale_.height();
    const double g = std::max(0.0, W - (side + 75) + v);
    mainGridWidth_ = static_cast<int32_t>(g);
    grid_->widget()->setGeometry(0, 0, px(g), px(std::max(0.0, H - 2 * h) + 2 * h));
    split_->setGeometry(px(g), 0, px(75), height());
    sidePanelWidth_ = static_cast<int32_t>(side - (v + 75));
    double p = H - (2 * h + depth);
    p = std::max(p, depth);
    // Both panels end at one right edge.
    const int panel = px(sidePanelWidth_ - 150);
    if (subGrid_ != nullptr) {
        subGrid_->widget()->setGeometry(px(g + 75), 0, panel, px(p - 170));
        subGrid_->widget()->show();
    }
    depthGrid_->setGeometry(px(g + 75), px(p - 170), panel, height() - px(p - 170));
    depthGrid_->show();
    split_->setStyleSheet(QString());
}

int32_t frmMW::gridRoom() const {
    const QWidget* grid = grid_->widget();
    const int shown = grid->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
    // The grid draws its columns at the smaller of the screen's ratios.
    const double scale = std::min(screenScale_.width(), screenScale_.height());
    return shown > 0 && scale > 0 ? static_cast<int32_t>(shown / scale) : 0;
}

void frmMW::cmdSplit_Click() {
    err::Guard(QStringLiteral("frmMW.cmdSplit_Click"), [this] {
        const auto px = [](double twips) { return forms::Twips::toPx(twips); };
        const double tw = forms::Twips::perPixel();
        const double v = style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
        if (sidePanelShown()) {
            sidePanelWidth_ = 0;
            subGrid_->widget()->hide();
            depthGrid_->hide();
            const double gw = width() * tw - 75 - v;
            grid_->widget()->resize(px(gw), grid_->widget()->height());
            split_->move(px(gw), 0);
            split_->setStyleSheet(QStringLiteral("background-color: rgb(0,255,0)"));
        } else {
            layoutControls();
        }
    });
}

void frmMW::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    if (closing_) {
        return;
    }
    // A confirmed quit sets the flag for this very save, so the quit's closing state does not
    // stop it.
    if (mdlMainGenericCode::State().WatchSaveOnClose && !saveAsMark_) {
        saveList();
    }
    closing_ = true;
}

// Rewrites the list's section of MW.INI: keys S<k> and USymbol<k> from the first index on, then
// THEME, in one write. The section's scrips this session could not load stay among them as they
// stood. False when the file could not be written (the file keeps what it held).
bool frmMW::writeList(const QString& section, int first, const QString& symbolColumn, bool rows) {
    std::vector<watch::lists::StoredScrip> scrips;
    for (int i = 1; rows && i < grid_->RowCount(); ++i) {
        const QString unique = grid_->IndexByValue(i, QStringLiteral("UniqueSymbol")).trimmed();
        // A row without an instrument ("S1= / ") is no scrip.
        if (unique.isEmpty()) {
            continue;
        }
        scrips.push_back({grid_->IndexByValue(i, symbolColumn) + QLatin1Char('/') +
                              grid_->IndexByValue(i, QStringLiteral("Exchange")),
                          unique});
    }
    QList<std::pair<QString, QString>> keys;
    int k = first;
    for (const watch::lists::StoredScrip& scrip :
         watch::lists::ScripsToWrite(section, std::move(scrips))) {
        keys.append({QStringLiteral("S%1").arg(k), scrip.value});
        keys.append({QStringLiteral("USymbol%1").arg(k), scrip.unique});
        ++k;
    }
    QString theme = ThemeOf(caption());
    if (theme.isEmpty()) {
        theme = QString::fromLatin1(kDefaultTheme);
    }
    keys.append({QStringLiteral("THEME"), theme});
    return files::IniFile(MwIniPath()).rewriteSection(section, keys);
}

void frmMW::saveList() {
    const QString name = listName();
    if (name.isEmpty() || grid_ == nullptr) {
        return;
    }
    if (!IsValidListName(name)) {
        mdlMainGenericCode::Log(QStringLiteral("Watch list name %1 is not saved").arg(name));
        return;
    }
    err::GuardSilent(QStringLiteral("frmMW.Form_QueryUnload"), [&] {
        // A layout that cannot be written does not keep the list from being saved.
        bool saved = err::GuardSilent(QStringLiteral("frmMW.SaveSettings"),
                                      [&] { grid_->SaveSettings(LayoutBase(name)); });
        if (grid_->RowCount() > 0) {
            session::Flags().MWClosed = true;
            // Every row is written whatever row is selected: with the empty last row selected
            // the list would otherwise be emptied. Rows without an instrument are skipped.
            saved = writeList(name, 1, QStringLiteral("Symbol"), true) && saved;
        }
        if (saved) {
            files::SaveSucceeded();
        } else {
            files::TellSaveFailed(QStringLiteral("Watch list %1").arg(name), MwIniPath());
        }
    });
}

void frmMW::mniSaveScrip_Click() {
    saveUnder(listName());
}

void frmMW::mniSaveAs_Click(const QString& name) {
    saveAsMark_ = true;
    saveUnder(name);
}

void frmMW::saveUnder(const QString& name) {
    if (!IsValidListName(name)) {
        mdlMainGenericCode::Log(QStringLiteral("Watch list name %1 is not saved").arg(name));
        prompt::MsgBox(QStringLiteral("Save Error Invalid watch list name"), prompt::vbOKOnly);
        return;
    }
    grid_->SaveSettings(LayoutBase(name));
    if (!writeList(name, 0, QStringLiteral("InSymbol"), true)) {
        prompt::MsgBox(QStringLiteral("Save Error MW.INI could not be written"), prompt::vbOKOnly);
    }
}

void frmMW::miExport_Click() {
    try {
        const std::optional<QString> chosen = prompt::Prompt().saveFile(
            {QString(), QStringLiteral("CSV Files(*.CSV)|*.CSV"), {}, {}});
        if (!chosen || chosen->trimmed().isEmpty()) {
            return;
        }
        grid_->ExportData(*chosen + QStringLiteral(".csv"));
        prompt::MsgBox(QStringLiteral("Market Data Exported to ") + *chosen + QLatin1Char('.'),
                       prompt::vbInformation, QStringLiteral("Export to Excel"));
    } catch (...) {
    }
}

void frmMW::Unload(bool& /*cancel*/) {
    err::Guard(QStringLiteral("frmMW.Form_Unload"), [this] {
        saveAsMark_ = false;
        Registry& r = R();
        if (number_ >= 0 && number_ < static_cast<int>(r.openNames.size())) {
            r.openNames[static_cast<size_t>(number_)].clear();
        }
        mdlMainGenericCode::State().OpenWatchCount =
            std::max(0, mdlMainGenericCode::State().OpenWatchCount - 1);
        if (mdlMainGenericCode::State().Closing) {
            return;
        }
        r.loadedCount = std::max(0, r.loadedCount - 1);
        if (r.loadedCount == 0) {
            EnableWatchMenus(false);
        }
        RemoveFilter();
    });
}

void frmMW::RemoveFilter() {
    try {
        const int32_t handle = hWnd();
        watch::Feed().Send(handle, "RMFILTER", &handle, 4);
    } catch (const std::exception& e) {
        setCaption(QStringLiteral("RemoveFilter: ") + QString::fromUtf8(e.what()));
    }
}

// ---- keys, mouse and context menu ---------------------------------------------------------

QString frmMW::SearchWord() {
    return R().searchWord;
}

void frmMW::grdMW_KeyDown(int32_t key, int32_t modifier) {
    const QString symbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
    for (const QString& command : watch::KeyDownCommands(key, modifier, Edition(), symbol)) {
        // A failing step is skipped and the next one runs.
        try {
            RunCommand(command);
        } catch (...) {
        }
    }
}

void frmMW::grdMW_KeyPress(int16_t& keyAscii) {
    Registry& r = R();
    const bool usable =
        grid_->RowCount() >= 2 && !grid_->GetFieldbyName(QStringLiteral("UniqueSymbol")).isEmpty();
    if (!usable) {
        return;
    }
    if (keyAscii == '+' || keyAscii == '-') {
        MW_OrderEntry(keyAscii == '+' ? QStringLiteral("BUY") : QStringLiteral("SELL"));
        return;
    }
    if (keyAscii == 27) {
        r.searchWord.clear();
        return;
    }
    if (r.searchTimer == nullptr) {
        r.searchTimer = new QTimer(qApp);
        r.searchTimer->setInterval(1000);
        r.searchTimer->setSingleShot(true);
        QObject::connect(r.searchTimer, &QTimer::timeout, [] { R().searchWord.clear(); });
    }
    if (r.searchWord.isEmpty()) {
        r.searchTimer->stop();
    }
    r.searchWord += QChar(keyAscii).toUpper();
    if (!r.searchWord.trimmed().isEmpty()) {
        grid_->FindFirst(0, r.searchWord);
    }
    if (!r.searchTimer->isActive()) {
        r.searchTimer->start();
    }
}

void frmMW::grdMW_DblClick() {
    try {
        if (grid_->RowCount() <= 0) {
            return;
        }
        if (!grid_->GetCellValue(pointerX_, pointerY_).isEmpty()) {
            const QString header = grid_->GetColumnHeader(pointerX_, pointerY_);
            const QString symbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
            if (header == QLatin1String("Symbol")) {
                RunCommand(symbol.endsWith(QLatin1String("IPO"))    ? "OpenIPODepth"
                           : symbol.contains(QLatin1String("-SPD")) ? "OpenMktSpdDepth"
                                                                    : "OpenMktDepth");
            } else if (header == QLatin1String("BuyPrice") || header == QLatin1String("BuyQty")) {
                MW_OrderEntry(QStringLiteral("SELL"));
            } else if (header == QLatin1String("SellPrice") || header == QLatin1String("SellQty")) {
                MW_OrderEntry(QStringLiteral("BUY"));
            }
        }
        const QString field = grid_->GetColumnFieldName(pointerX_, pointerY_);
        if (field.startsWith(QLatin1String("AddComputeColumn"))) {
            EditComputeColumn(field);
        }
    } catch (...) {
        // A double-click stops at its first error, without a message.
    }
}

void frmMW::grdMW_MouseUp(int32_t button, int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    if (button == 1 && R().menuRefresh && grid_->RowCount() != 0) {
        R().menuRefresh = false;
        for (const auto& [name, state] : watch::FirstClickMenuState(
                 grid_->GetFieldbyName(QStringLiteral("InSymbol")), Edition())) {
            ApplyItemState(name, state);
        }
        return;
    }
    if (button != 2) {
        return;
    }
    const QString symbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
    for (const auto& [name, state] :
         watch::ContextMenuState(symbol, grid_->GetFieldbyName(QStringLiteral("D")), Edition(),
                                 refdata::Settings().Enabled(refdata::Market::RixFirst))) {
        ApplyItemState(name, state);
    }
    setEnableLinkBtn();
    if (QAction* save = modules::MainWindow().Action(QStringLiteral("mniSaveScrip"))) {
        QString name = listName();
        save->setText(QStringLiteral("Save (") +
                      name.replace(QLatin1Char('&'), QLatin1String("&&")) + QLatin1Char(')'));
    }
    for (int i = 0; i < 3; ++i) {
        const QString column = QStringLiteral("AddComputeColumn%1").arg(i + 1);
        if (QAction* item = modules::MainWindow().ArrayItem(QStringLiteral("zzz"), 32 + i)) {
            item->setText(
                grid_->GetDisplayCaption(column).replace(QLatin1Char('&'), QLatin1String("&&")));
        }
    }
    for (int c = 2; c < grid_->ColCount(); ++c) {
        const QString header = grid_->GetColHeader(c);
        for (int i = 2; i <= 43; ++i) {
            QAction* item = modules::MainWindow().ArrayItem(QStringLiteral("zzz"), i);
            if (item != nullptr && item->text() == header) {
                item->setCheckable(true);
                item->setChecked(grid_->IsColumnVisible(header));
                break;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (QAction* item = modules::MainWindow().ArrayItem(QStringLiteral("zzz"), 32 + i)) {
            item->setCheckable(true);
            item->setChecked(
                grid_->IsColumnVisible(QStringLiteral("AddComputeColumn%1").arg(i + 1)));
        }
    }
    if (QMenu* menu = modules::MainWindow().Menu(QStringLiteral("miMWOptions"))) {
        menu->popup(grid_->widget()->mapToGlobal(QPoint(x, y)));
    }
}

void frmMW::zzz_Click(int16_t index) {
    QWidget* main = MainWindow();
    QAction* item =
        main != nullptr ? modules::MainWindow().ArrayItem(QStringLiteral("zzz"), index) : nullptr;
    if (item == nullptr) {
        return;
    }
    item->setCheckable(true);
    const bool checked = !item->isChecked();
    item->setChecked(checked);
    const bool computed = index >= 32 && index <= 34;
    const QString column =
        computed ? QStringLiteral("AddComputeColumn%1").arg(index - 31)
                 : QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&"));
    if (!checked) {
        grid_->HideColumn(column);
        return;
    }
    if (grid_->IsColumnVisible(column)) {
        return;
    }
    grid_->ShowColumn(column);
    if (computed && item->text() != column) {
        grid_->SetDisplayCaption(column, item->text());
    } else if (computed) {
        grid_->SetDisplayCaption(column, SetColAttr(column, index));
    }
}

namespace {

// The opposite side's price of the row, in the instrument's decimals; 0 when either side shows
// ATO or MKT.
bool MarketShown(controls::IQuoteGrid& g) {
    for (const char* column : {"BuyPrice", "SellPrice"}) {
        const QString p = g.GetFieldbyName(QString::fromLatin1(column));
        if (p == QLatin1String("ATO") || p == QLatin1String("MKT")) {
            return true;
        }
    }
    return false;
}

double OppositePrice(controls::IQuoteGrid& g, const QString& side) {
    if (MarketShown(g)) {
        return 0;
    }
    const QString buy = g.GetFieldbyName(QStringLiteral("BuyPrice"));
    const QString sell = g.GetFieldbyName(QStringLiteral("SellPrice"));
    QString text = side == QLatin1String("BUY") ? sell : buy;
    if (text.size() < 2) {
        text = QStringLiteral("0");
    }
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol")).trimmed();
    const int decimals = symbol.startsWith(QLatin1String("FUTCUR")) ||
                                 symbol.startsWith(QLatin1String("FUTIRD")) ||
                                 symbol.startsWith(QLatin1String("OPTCUR"))
                             ? 4
                             : 2;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QString::number(value, 'f', decimals).toDouble() : 0;
}

// Hands the window to the order-entry defaults; a window not built yet only logs.
void HandOver(const QString& window) {
    forms::FormBase* form = mdlMainGenericCode::Window(window);
    if (auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(form)) {
        mdlMain::ApplyOrderEntryDefaults(*ticket);
    }
}

}  // namespace

// The hand-over fields both launchers write from a row; false (mode "DEFAULT") for a row
// without an instrument.
static bool FillHandOver(controls::IQuoteGrid& g, const QString& side) {
    auto& c = mdlMain::OrderEntryContext();
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    c.Side = side;
    if (symbol.isEmpty()) {
        c.Mode = QStringLiteral("DEFAULT");
        return false;
    }
    const QString series = g.GetFieldbyName(QStringLiteral("Series"));
    c.Mode = QStringLiteral("MKTW");
    c.Symbol = series.trimmed().isEmpty()
                   ? symbol
                   : symbol + QStringLiteral(" (") + series + QLatin1Char(')');
    c.Series = series;
    c.Board = g.GetFieldbyName(QStringLiteral("Board"));
    c.Price = OppositePrice(g, side);
    c.Exchange = g.GetFieldbyName(QStringLiteral("Exchange"));
    return true;
}

// The row of the focused watch goes to the order window, whichever watch is asked.
// Null when that watch has no grid (its library was missing): there is no row to hand over.
static controls::IQuoteGrid* FocusedGrid(frmMW& asked) {
    frmMW* focused = frmMW::Window(frmMW::FocusedWatch());
    frmMW& w = focused != nullptr ? *focused : asked;
    return w.hasGrid() ? &w.grdMW() : nullptr;
}

// An IPO row goes to the IPO order entry (buy only) instead of an order window: true then.
static bool IpoRowToIpoEntry(controls::IQuoteGrid& g, const QString& side) {
    if (!g.GetFieldbyName(QStringLiteral("InSymbol")).contains(QLatin1String("-IPO"))) {
        return false;
    }
    if (side.trimmed().toUpper() == QLatin1String("BUY")) {
        modules::Ipo().MW_IPOOrderEntry(
            g.GetFieldbyName(QStringLiteral("Unique Symbol")).trimmed());
    }
    return true;
}

void frmMW::MW_OrderEntry(const QString& side) {
    controls::IQuoteGrid* grid = FocusedGrid(*this);
    if (grid == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = *grid;
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    if (symbol.contains(QLatin1String("-IPO"))) {
        return;  // IPO issues are ordered from the IPO watch
    }
    FillHandOver(g, side);
    HandOver(QStringLiteral("frmQOrderEntry"));
}

void frmMW::HandOverOrder(bool buy, int16_t) {
    MW_EOrderEntry(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
}

int32_t frmMW::InstrumentRowCount() const {
    return grdMW().RowCount();
}

QString frmMW::SelectedField(const QString& field) const {
    return grdMW().GetFieldbyName(field);
}

void frmMW::MW_EOrderEntry(const QString& side) {
    controls::IQuoteGrid* grid = FocusedGrid(*this);
    if (grid == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = *grid;
    if (IpoRowToIpoEntry(g, side)) {
        return;
    }
    frmMW* focused = Window(FocusedWatch());
    frmMW& w = focused != nullptr ? *focused : *this;
    const bool depth = fromDepth_ || (forms::FormRegistry::ActiveFormName() == name() &&
                                      depthGrid_->isAncestorOf(QApplication::focusWidget()));
    if (FillHandOver(g, side)) {
        auto& c = mdlMain::OrderEntryContext();
        if (depth) {
            // Priced at the level and sized with its quantity (cumulative after a double-click).
            const bool buy = side == QLatin1String("BUY");
            c.Mode = QStringLiteral("MARKETDEPTH_ORDERENTRY");
            const double price = buy ? w.mlSellPrice : w.mlBuyPrice;
            c.Price = MarketShown(g) || price <= 0 ? 0 : price;
            c.EntryQuantity = MarketShown(g) ? QString()
                                             : QString::number(static_cast<qint64>(std::llround(
                                                   buy ? w.mlSellCumQty : w.mlBuyCumQty)));
            // The ticket of a depth level takes its quantity from here, not from a "+"
            // pressed before.
            c.DepthQuantityPending = !c.EntryQuantity.isEmpty();
            c.DepthQuantity = c.DepthQuantityPending ? c.EntryQuantity.toInt() : 0;
        } else {
            c.EntryQuantity = MarketShown(g) ? QString()
                                             : g.GetFieldbyName(side == QLatin1String("BUY")
                                                                    ? QStringLiteral("SellQty")
                                                                    : QStringLiteral("BuyQty"));
        }
    }
    HandOver(QStringLiteral("frmEQOrderEntry"));
}

void frmMW::MW_EQOddLotOrderEntry(const QString& side) {
    err::Guard(QStringLiteral("frmMW.MW_EQOddLotOrderEntry"), [&] {
        controls::IQuoteGrid* grid = FocusedGrid(*this);
        if (grid == nullptr) {
            return;
        }
        controls::IQuoteGrid& g = *grid;
        if (IpoRowToIpoEntry(g, side)) {
            return;
        }
        const bool row = FillHandOver(g, side);
        if (row) {
            mdlMain::OrderEntryMode() = QStringLiteral("ODDLOT");
        }
        HandOver(QStringLiteral("frmEQOddLotOrderEntry"));
        if (row && session::Session().Edition == 4) {
            modules::Entry().SetOddLotCaption(mdlMain::OrderEntryContext().Symbol);
        }
    });
}

void frmMW::DeleteScrip() {
    const QString unique = grid_->GetFieldbyName(QStringLiteral("UniqueSymbol"));
    if (grid_->RowCount() <= 1 || unique.isEmpty()) {
        return;
    }
    if (prompt::MsgBox(QStringLiteral("Are you sure you want to Delete the Script?"),
                       prompt::vbYesNo | prompt::vbQuestion, kTitle) != prompt::vbYes) {
        grid_->widget()->setFocus();
        return;
    }
    if (!grid_->Locate(unique)) {
        return;
    }
    grid_->Delete();
    // The instrument's updates stop for this watch.
    requestList_ = unique.toStdU16String();
    request_.SymbolList = requestList_.data();
    request_.FlagText = requestFlag_.data();
    watch::Feed().Snapshot(hWnd(), "GETMWDELT", &request_, static_cast<int32_t>(sizeof request_));
    refreshCaptionCount();
}

namespace {

watch::DepthRow RowOf(controls::IQuoteGrid& g) {
    const auto f = [&g](const char* name) { return g.GetFieldbyName(QString::fromLatin1(name)); };
    return {f("InSymbol"), f("Symbol"), f("UniqueSymbol"), f("Series"), f("Exchange"), f("Board")};
}

}  // namespace

void frmMW::mniSpdOrderBook_Click() {
    modules::Books().ShowPendingSpreadOrderBook(grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                                                grid_->GetFieldbyName(QStringLiteral("Exchange")));
}

QString frmMW::CompanyPage(const QString& symbol) {
    const QString s = symbol.trimmed();
    return s.isEmpty() ? QStringLiteral("index.html")
                       : (QString(s).replace(QLatin1String("&&"), QLatin1String("&")) +
                          QStringLiteral(".html"))
                             .trimmed();
}

void frmMW::ShowCompanyDetails() {
    err::Guard(QStringLiteral("frmMW.ShowCompanyDetails"), [this] {
        if (forms::FormRegistry::ActiveFormName() != name()) {
            return;
        }
        frmMW* focused = Window(FocusedWatch());
        const QString symbol =
            (focused != nullptr ? *focused : *this).grid_->GetFieldbyName(QStringLiteral("Symbol"));
        // The page name as it stands: the window encodes what it puts in the address.
        modules::Web().ShowCompanyDetails(symbol, CompanyPage(symbol));
    });
}

void frmMW::setEnableLinkBtn() {
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    for (const auto& [item, state] :
         watch::LinkItemsState(grid_->GetFieldbyName(QStringLiteral("Symbol")),
                               grid_->GetFieldbyName(QStringLiteral("Exchange")))) {
        ApplyItemState(item, state);
    }
}

void frmMW::SizeMe() {
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    QWidget* client = container() != nullptr ? container()->parentWidget() : nullptr;
    err::Guard(QStringLiteral("frmMW.SizeMe-%1-%2")
                   .arg(client != nullptr ? client->height() * forms::Twips::perPixel() : 0)
                   .arg(main->height() * forms::Twips::perPixel()),
               [&] {
                   const double tw = forms::Twips::perPixel();
                   watch::MainArea a;
                   a.minimised = main->isMinimized();
                   // The client area already excludes the menu, tool and status bars.
                   a.scaleWidth = client != nullptr ? client->width() * tw : 0;
                   a.scaleHeight = client != nullptr ? client->height() * tw : 0;
                   a.width = main->width() * tw;
                   a.height = main->height() * tw;
                   a.toolBar = true;
                   a.statusBar = false;
                   const auto ticker = [](const char* caption) {
                       watch::MainArea::Ticker t;
                       forms::FormBase* f =
                           forms::FormRegistry::FindByCaption(QString::fromLatin1(caption));
                       t.open = f != nullptr;
                       t.visible = f != nullptr && f->Visible();
                       t.height = f != nullptr ? f->Height() : 0;
                       return t;
                   };
                   a.ticker = ticker("Ticker");
                   a.rolling = ticker("Rolling Ticker");
                   a.custom = ticker("Customise Ticker");
                   const watch::WatchRect r = watch::SizeMe(
                       a, {static_cast<double>(Left()), static_cast<double>(Top()),
                           static_cast<double>(Width()), static_cast<double>(Height())});
                   Move(static_cast<int>(r.left), static_cast<int>(r.top),
                        static_cast<int>(r.width), static_cast<int>(r.height));
               });
}

void frmMW::getexchgforQAddIns() {
    frmMW* focused = Window(FocusedWatch());
    lexchange2 =
        focused != nullptr ? focused->grid_->GetFieldbyName(QStringLiteral("Exchange")) : QString();
}

void frmMW::getproductforQAddIns() {
    frmMW* focused = Window(FocusedWatch());
    lproduct2 =
        focused != nullptr ? focused->grid_->GetFieldbyName(QStringLiteral("InSymbol")) : QString();
}

void frmMW::mniCustomize_Click() {
    frmMW* focused = Window(FocusedWatch());
    auto& config = forms::FormRegistry::Get<frmMWConfig>();
    config.UpdateGrid(focused != nullptr ? *focused : *this);
    prompt::Prompt().showModal(config);
}

// ---- computed columns ------------------------------------------------------------------------

void frmMW::EditComputeColumn(const QString& field) {
    auto& editor = forms::FormRegistry::Get<frmComputation>();
    watch::EditedComputeColumn() = field;
    editor.ensureLoaded();
    editor.txtFormula()->setPlainText(grid_->GetComputeColumn(field));
    editor.Show();
}

QString frmMW::SetColAttr(const QString& field, int16_t index) {
    QString chosen = field;
    err::Guard(QStringLiteral("frmMW.SetColAttr"), [&] {
        if (field != QStringLiteral("AddComputeColumn%1").arg(index - 31)) {
            return;
        }
        for (;;) {
            const std::optional<QString> typed =
                prompt::Prompt().input(QStringLiteral("Enter the Column Name for Computation"),
                                       QStringLiteral("Column Name"), QString());
            if (!typed || typed->trimmed().isEmpty()) {
                return;  // cancelled: the field name, no editor
            }
            bool taken = false;
            for (int i = 1; i <= 3; ++i) {
                taken =
                    taken || grid_->GetDisplayCaption(QStringLiteral("AddComputeColumn%1").arg(i))
                                     .trimmed()
                                     .toUpper() == typed->trimmed().toUpper();
            }
            if (taken) {
                prompt::MsgBox(QStringLiteral("Column Name Already Exist..Please choose a "
                                              "different Name"),
                               prompt::vbOKOnly);
                continue;
            }
            chosen = *typed;
            break;
        }
        auto& editor = forms::FormRegistry::Get<frmComputation>();
        editor.ensureLoaded();
        watch::EditedComputeColumn() = field;
        editor.txtFormula()->clear();
        editor.ColumnName = chosen;
        editor.Show();
        if (forms::FormRegistry::ActiveFormName() == editor.name()) {
            editor.Hide();
            editor.Show();
        }
    });
    return chosen;
}

// ---- sub-grids ----------------------------------------------------------------------------

bool frmMW::subGridsIdle() const {
    QWidget* main = MainWindow();
    return !sidePanelShown() && main != nullptr && main->isMaximized();
}

void frmMW::FillUpSubGrid() {
    if (subGrid_ == nullptr || grid_ == nullptr || subGridsIdle()) {
        return;
    }
    watch::FillSubGridFieldNames(*subGrid_, mdlMainGenericCode::WatchFieldNames());
    watch::FillUpSubGrid(*subGrid_, *grid_, mdlMainGenericCode::WatchFieldNames());
}

void frmMW::fnAddStkQt() {
    err::Guard(QStringLiteral("frmMW.fnAddStkQt"), [this] {
        if (grid_ == nullptr || subGridsIdle()) {
            return;
        }
        const bool rows = grid_->RowCount() > 1;
        const auto f = [&](const char* name) {
            return rows ? grid_->GetFieldbyName(QString::fromLatin1(name)) : QString();
        };
        watch::FillQuickDepth(*depthGrid_, f("Symbol"), f("DepthBuy"), f("DepthSell"));
    });
}

void frmMW::grdMW_Click() {
    FillUpSubGrid();
    if (!grid_->GetFieldbyName(QStringLiteral("DepthBuy")).trimmed().isEmpty() ||
        !grid_->GetFieldbyName(QStringLiteral("DepthSell")).trimmed().isEmpty()) {
        fnAddStkQt();
    }
}

void frmMW::grdThis_OnClick() {
    const watch::DepthLevel l = watch::LevelOf(*depthGrid_, depthGrid_->focusedRow());
    frmMW* focused = Window(FocusedWatch());
    frmMW& w = focused != nullptr ? *focused : *this;
    w.mlBuyPrice = l.buyPrice;
    w.mlBuyCumQty = l.buyQty;
    w.mlSellPrice = l.sellPrice;
    w.mlSellCumQty = l.sellQty;
}

void frmMW::grdThis_OnDblClick() {
    err::Guard(QStringLiteral("frmMW.grdThis_OnDblClick"), [this] {
        const int row = depthGrid_->rowAt(depthPointer_);
        if (row < 0) {
            return;
        }
        const watch::DepthLevel l = watch::LevelOf(*depthGrid_, row);
        frmMW* focused = Window(FocusedWatch());
        frmMW& w = focused != nullptr ? *focused : *this;
        w.mlBuyPrice = l.buyPrice;
        w.mlBuyCumQty = l.buyCumQty;
        w.mlSellPrice = l.sellPrice;
        w.mlSellCumQty = l.sellCumQty;
        const int column = depthGrid_->columnAt(depthPointer_);
        const QString caption = column >= 0 ? depthGrid_->column(column).caption : QString();
        const bool buySide = caption == QLatin1String("#Buy") ||
                             caption == QLatin1String("Buy Price") ||
                             caption == QLatin1String("Buy Qty");
        fromDepth_ = true;
        MW_EOrderEntry(buySide ? QStringLiteral("SELL") : QStringLiteral("BUY"));
        fromDepth_ = false;
    });
}

void frmMW::QuickDepth_OrderEntry(const QString& side) {
    err::Guard(QStringLiteral("frmMW.QuickDepth_OrderEntry"), [this, &side] {
        auto& c = mdlMain::OrderEntryContext();
        const QString inSymbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
        const QString series = grid_->GetFieldbyName(QStringLiteral("Series"));
        const QString symbol = series.trimmed().isEmpty()
                                   ? inSymbol
                                   : inSymbol + QStringLiteral(" (") + series + QLatin1Char(')');
        c.Symbol = symbol;
        c.Series = series;
        c.Product = mdlMain::GetInstrumentTypeFromSymbol(symbol, series);
        c.Side = side;
        c.Exchange = grid_->GetFieldbyName(QStringLiteral("Exchange"));
        c.Board =
            mdlGenericCodes::GetBoardCode(grid_->GetFieldbyName(QStringLiteral("Board")).toUpper());
        const auto& t = depthGrid_->table();
        const int row = std::max(depthGrid_->focusedRow(), 0);
        const auto text = [&](const char* f) {
            const int i = t.fieldIndex(QString::fromLatin1(f));
            return i < 0 || row >= t.recordCount() ? QString() : t.value(row, i).toString();
        };
        QString price = text(side == QLatin1String("BUY") ? "SellPrice" : "BuyPrice");
        if (price.size() <= 1) {
            price = QStringLiteral("0");
        }
        const QString trimmed = symbol.trimmed();
        const int decimals = trimmed.startsWith(QLatin1String("FUTCUR")) ||
                                     trimmed.startsWith(QLatin1String("FUTIRD")) ||
                                     trimmed.startsWith(QLatin1String("OPTCUR"))
                                 ? 4
                                 : 2;
        c.Price = QString::number(price.toDouble(), 'f', decimals).toDouble();
        if (Edition() == 3 || Edition() == 4) {
            c.DepthQuantity = static_cast<int32_t>(
                std::lround(text(side == QLatin1String("BUY") ? "SellQty" : "BuyQty").toDouble()));
            c.DepthQuantityPending = true;
        } else {
            c.DepthQuantityPending = false;
        }
        c.Mode = QStringLiteral("MARKETDEPTH_QUICKENTRY");
        HandOver(QStringLiteral("frmQOrderEntry"));
    });
}

void frmMW::miMarketDepth_Click() {
    try {
        frmMW* focused = Window(FocusedWatch());
        frmMW& w = focused != nullptr ? *focused : *this;
        const QString symbol = w.grid_->GetFieldbyName(QStringLiteral("InSymbol"));
        if (w.grid_->RowCount() < 2 || symbol.isEmpty()) {
            prompt::MsgBox(QStringLiteral("No valid Records to show Depth"),
                           prompt::vbInformation | prompt::vbOKOnly, QStringLiteral("Pelk"));
            return;
        }
        if (symbol.contains(QLatin1String("-IPO"))) {
            w.OpenIPODepth();
        } else if (symbol.contains(QLatin1String("-SPD"))) {
            w.OpenMktSpdDepth();
        } else {
            w.OpenMktDepth();
        }
    } catch (...) {
    }
}

void frmMW::OpenMktDepth() {
    err::Guard(QStringLiteral("frmMW.OpenMktDepth"),
               [this] { watch::OpenMktDepth(RowOf(*grid_), ThemeOf(caption()), Edition()); });
}

void frmMW::OpenMktSpdDepth() {
    err::Guard(QStringLiteral("frmMW.OpenMktSpdDepth"),
               [this] { watch::OpenMktSpdDepth(RowOf(*grid_)); });
}

void frmMW::OpenIPODepth() {
    err::Guard(QStringLiteral("frmMW.OpenIPODepth"),
               [this] { watch::OpenIPODepth(RowOf(*grid_)); });
}

void frmMW::OpenNBDepth() {
    err::Guard(QStringLiteral("frmMW.OpenNBDepth"), [this] { watch::OpenNBDepth(RowOf(*grid_)); });
}

void frmMW::miNBDepth_Click() {
    if (grid_->RowCount() > 1) {
        OpenNBDepth();
    }
}

void frmMW::miOptionChain_Click() {
    try {
        modules::Options().OpenFromWatch(grid_->GetFieldbyName(QStringLiteral("InSymbol")));
    } catch (...) {
    }
}

void frmMW::OptionChainFromMark() {
    forms::FormBase* chain = forms::FormRegistry::FindByName(QStringLiteral("frmOptionChain"));
    if (chain == nullptr || !chain->Visible()) {
        miOptionChain_Click();
    } else if (session::Flags().OptionChainReady) {
        session::Flags().OptionChainReady = false;
        miOptionChain_Click();
    } else {
        // A request is still unanswered: the chain only takes the focus.
        chain->raiseStep();
    }
}

void frmMW::mniEQTradeBook_Click() {
    try {
        modules::Books().ShowLocalTradeBook(grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                                            grid_->GetFieldbyName(QStringLiteral("Exchange")));
    } catch (...) {
    }
}

void frmMW::mniOrderBook_Click() {
    try {
        if (MainWindow() != nullptr) {
            modules::MainWindow().mt_MW_EqOrderBook(
                grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                grid_->GetFieldbyName(QStringLiteral("Exchange")));
        }
    } catch (...) {
    }
}

void frmMW::RunCommand(const QString& command) {
    // Commands of the key map that are the main window's own menu commands.
    static const std::map<QString, QString> kMainCommands = {
        {"Reconnect", "mniReconnect"},
        {"ShowPriceGraph", "mPriceGraph"},
        // The row menu's Instrument Details is the main window's, which reads the focused row.
        {"mniInstrument_Click", "mniInstru"},
        {"ShowIndexGraph", "mniIndexGraph"},
        {"ShowMarketStatistics", "mniMarketStatistics"},
        {"ShowIndexStatistics", "mniSectorStatistics"},
        {"ShowTraderLimit", "mniTraderLimit"},
        {"ShowWatchNavigator", "mniMarketNavigation"},
        {"ToggleBoardStatus", "mnuBoardStatus"},
    };
    if (const auto it = kMainCommands.find(command); it != kMainCommands.end()) {
        if (command != QLatin1String("ShowTraderLimit") || !session::Session().InvestorLogin) {
            modules::MainWindow().RunCommand(it->second);
        }
        return;
    }
    if (command == QLatin1String("mniCustomize_Click")) {
        mniCustomize_Click();
    } else if (command == QLatin1String("mniSpdOrderBook_Click")) {
        mniSpdOrderBook_Click();
    } else if (command == QLatin1String("ShowCompanyDetails")) {
        ShowCompanyDetails();
    } else if (command == QLatin1String("miMarketDepth_Click")) {
        miMarketDepth_Click();
    } else if (command == QLatin1String("miNBDepth_Click")) {
        miNBDepth_Click();
    } else if (command == QLatin1String("miOptionChain_Click")) {
        miOptionChain_Click();
    } else if (command == QLatin1String("OpenMktDepth")) {
        OpenMktDepth();
    } else if (command == QLatin1String("OpenMktSpdDepth")) {
        OpenMktSpdDepth();
    } else if (command == QLatin1String("OpenIPODepth")) {
        OpenIPODepth();
    } else if (command == QLatin1String("mniEQTradeBook_Click")) {
        mniEQTradeBook_Click();
    } else if (command == QLatin1String("mniOrderBook_Click")) {
        mniOrderBook_Click();
    } else if (command == QLatin1String("Home")) {
        grid_->SetRow(1);
    } else if (command == QLatin1String("End")) {
        grid_->SetRow(grid_->RowCount() - 1);
    } else if (command == QLatin1String("Escape")) {
        R().searchWord.clear();
    } else if (command == QLatin1String("DeleteScrip")) {
        DeleteScrip();
        fnAddStkQt();
        FillUpSubGrid();
    } else if (command == QLatin1String("mniSaveScrip_Click")) {
        mniSaveScrip_Click();
    } else if (command == QLatin1String("miExport_Click")) {
        miExport_Click();
    } else if (command == QLatin1String("mBuy_Click")) {
        MW_OrderEntry(QStringLiteral("BUY"));
    } else if (command == QLatin1String("mSell_Click")) {
        MW_OrderEntry(QStringLiteral("SELL"));
    } else if (command == QLatin1String("RowMenuRefresh")) {
        if (MainWindow() != nullptr) {
            for (const auto& [name, state] : watch::RowMenuState(
                     grid_->GetFieldbyName(QStringLiteral("InSymbol")), Edition())) {
                ApplyItemState(name, state);
            }
        }
    } else if (command.startsWith(QLatin1String("enable:")) ||
               command.startsWith(QLatin1String("disable:"))) {
        if (MainWindow() != nullptr) {
            if (QAction* a = modules::MainWindow().Action(command.section(QLatin1Char(':'), 1))) {
                a->setEnabled(command.startsWith(QLatin1String("enable:")));
            }
        }
    } else if (command.startsWith(QLatin1String("if:"))) {
        // Runs the command only while the main window's item allows it.
        QWidget* main = MainWindow();
        QAction* a = main != nullptr
                         ? modules::MainWindow().Action(command.section(QLatin1Char(':'), 1, 1))
                         : nullptr;
        if (a != nullptr && a->isEnabled()) {
            RunCommand(command.section(QLatin1Char(':'), 2));
        }
    } else if (command.contains(QLatin1Char('.'))) {
        CallProcedure(command);
    } else {
        CallProcedure(QStringLiteral("frmMW.") + command, {hWnd()});
    }
}
