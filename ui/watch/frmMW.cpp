// The market watch window's life: its registration, the registry of watch windows, the window
// and its grids, the opening of a list and the live update of its prices. Its own events are
// in frmMWEvents.cpp, the keys, menus and commands in frmMWCommands.cpp and the side panel in
// frmMWSidePanel.cpp.
#include "watch/frmMW.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyCodes.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/platform/window.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/MainSubscriptions.h"
#include "watch/WatchColumns.h"
#include "watch/WatchCompute.h"
#include "watch/WatchDepth.h"
#include "watch/WatchRows.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "watch/frmMWPrivate.h"
#include "watch/frmMwNavigatiion.h"
#include "widgets/grid/DataGrid.h"

namespace watch::mw {

Registry& R() {
    static Registry registry;
    return registry;
}

QString LayoutBase(const QString& listName) {
    return session::ConfigFilePath(listName);
}

QWidget* MainWindow() {
    const modules::MainWindowCalls* main = modules::BuiltMainWindow();
    return main != nullptr ? main->Widget() : nullptr;
}

}  // namespace watch::mw

namespace {

namespace rec = pelk::records;

using session::Edition;
using watch::mw::kTitle;
using watch::mw::LayoutBase;
using watch::mw::R;
using watch::mw::Registry;

const QString kCaptionHead = QStringLiteral("My Watch :: ");

QString WithoutDefault(QString text) {
    return text.remove(QStringLiteral("(DEFAULT)"), Qt::CaseInsensitive);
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

// What the other areas ask of the watch.
class WatchOfProgram final : public modules::WatchCalls {
public:
    void MW_EQOddLotOrderEntry(const QString& side) override {
        if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
            w->MW_EQOddLotOrderEntry(side);
        }
    }
    void AdjustOpenWatchCount(int32_t by) override { frmMW::AdjustOpenWatchCount(by); }
};

}  // namespace

namespace pelkui_watch {

void RegisterFrmMW() {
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
        }).prices(notification::PriceWindow::Watch, [](intptr_t id) { frmMW::CallResponse(id); });
    modules::InstallAreaCalls<modules::WatchCalls, WatchOfProgram>();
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
}

}  // namespace pelkui_watch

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

namespace {
int32_t& WatchCount() {
    static int32_t count = 0;
    return count;
}
}  // namespace

int32_t frmMW::OpenWatchCount() {
    return WatchCount();
}

void frmMW::AdjustOpenWatchCount(int32_t by) {
    WatchCount() += by;
}

void frmMW::ResetOpenWatchCount() {
    WatchCount() = 0;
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
    ResetOpenWatchCount();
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
            WatchCount() = std::min(WatchCount(), maximum);
            prompt::MsgBox(QStringLiteral("Maximum watches Opened. Please Close anyone and try "
                                          "again."),
                           prompt::vbInformation, kTitle);
            if (frmMwNavigatiion* navigator = modules::LoadedWindowOrNull<frmMwNavigatiion>()) {
                navigator->Hide();
            }
            return;
        }
        if (WatchCount() >= maximum) {
            prompt::MsgBox(QStringLiteral("Maximum watches Opened. Please Close anyone and try "
                                          "again."),
                           prompt::vbExclamation, kTitle);
            return;
        }
        const int number = r.next;
        Build(listName, theme, number);
        ++r.next;
        if (WatchCount() < maximum) {
            ++WatchCount();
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
        if (!session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
            w.grid_->SetFieldSortable(QStringLiteral("Exchange"));
        }
        if (session::IsEdition(Edition::Quillon)) {
            for (const char* c : {"Series", "Volume", "%Change"}) {
                w.grid_->SetFieldSortable(QString::fromLatin1(c));
            }
        }
    } else {
        watch::DefineColumnSet(*w.grid_, session::Session().Edition, w.gridRoom());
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
        watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
        watch::Feed().SeedCharts(chosen.join(QLatin1Char('|')));
        PopulateGridData(list, w->hWnd());
        w->AskWatchRecords("GETMWINFO", chosen.join(QLatin1Char('|')) + QLatin1Char(';'));
    });
}

void frmMW::AskPrices(const char* topic, const QString& symbolList, const QString& chartKeys) {
    watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
    // An added instrument keeps a chart file it has already. A seeding failure is the
    // caller's to report, once the prices are asked: the watch works without the history.
    const bool seeded = watch::Feed().SeedAddedCharts(chartKeys);
    AskWatchRecords(topic, symbolList);
    if (!seeded) {
        err::Raise(err::kFileNotFound);
    }
}

void frmMW::AskWatchRecords(const char* topic, const QString& symbolList) {
    pelk::records::MWInfoRequestRec request{};
    request.SymbolList =
        notification::MainSubscriptions::KeptRequestText(symbolList.toStdU16String());
    request.FlagText = notification::MainSubscriptions::KeptRequestText(u"1");
    watch::Feed().Snapshot(hWnd(), topic, &request, static_cast<int32_t>(sizeof request));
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
            watch::AddInstrumentRow(*w->grid_, e, session::Session().Edition, insert);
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
            if (watch::ApplyPriceRecord(*w->grid_, record, session::Session().Edition, compute)) {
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
