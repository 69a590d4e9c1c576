// The market watch window's own events: its load, its place in the workspace and the layout of
// its grids, the split bar, and the list saved as it closes.
#include "watch/frmMW.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/files/SaveFailure.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchListStore.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "watch/frmMWPrivate.h"
#include "widgets/grid/DataGrid.h"

namespace {

using session::Edition;
using watch::mw::LayoutBase;
using watch::mw::MainWindow;
using watch::mw::R;
using watch::mw::Registry;

QString MwIniPath() {
    return session::ConfigFilePath(QStringLiteral("MW.INI"));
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

}  // namespace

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
            const bool three = session::IsEdition(Edition::Mbrtl);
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

// Left 10 twips, the width of the main window's client area, below the tickers. The client area
// already excludes the menu, tool and status bars, so only the windows docked inside it are taken
// off. A watch loads before it has its frame: it takes the workspace it opens in, and its own
// height leaves room for the caption and frame that come on top of it.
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
    // The strips docked along the workspace's top (the tickers) and over its foot (the quick
    // order entry) leave the room the watch takes.
    int stripsTop = 0;
    int stripsFoot = area->height();
    if (const QMdiArea* mdi = forms::FormRegistry::MdiArea();
        mdi != nullptr && area == mdi->viewport()) {
        if (const QRect room = forms::FormRegistry::WorkspaceRoom(); !room.isEmpty()) {
            stripsTop = room.top();
            stripsFoot = room.bottom() + 1;
        }
    }
    const double top = stripsTop * tw;
    double height = std::abs(area->height() * tw - 125) - top;
    // The message centre docks at the foot of the workspace while "Message Center" is ticked.
    QWidget* main = MainWindow();
    QAction* centre =
        main != nullptr ? modules::MainWindow().Action(QStringLiteral("miMsgCenter")) : nullptr;
    double messagesHeight = 0;
    if (const frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
        messages != nullptr && centre != nullptr && centre->isChecked() &&
        height - messages->Height() > 0) {
        messagesHeight = messages->Height();
        height -= messagesHeight;
    }
    // The quick order entry, when shown, docks directly above the message centre: the room
    // ends at its top.
    if (const double entry = (area->height() - stripsFoot) * tw - messagesHeight;
        entry > 0 && height - entry > 0) {
        height -= entry;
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
        // Below the tickers docked along the workspace's top.
        top = static_cast<int>(
            std::lround(forms::FormRegistry::WorkspaceRoom().top() * forms::Twips::perPixel()));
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
        // One watch fewer, never below none.
        frmMW::AdjustOpenWatchCount(std::max(0, frmMW::OpenWatchCount() - 1) -
                                    frmMW::OpenWatchCount());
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
