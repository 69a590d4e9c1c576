#include "watch/WatchLayout.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/VbForm.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "watch/WatchKeys.h"
#include "watch/WatchWindows.h"
#include "widgets/grid/DataGrid.h"

namespace watch {

WatchLayout::WatchLayout(forms::VbForm& form, Controls controls)
    : form_(form), controls_(controls) {
    // The watch fills its workspace instead of being scaled with its controls; its grids still
    // follow the screen: columns, rows and text as in every scaled window.
    const QSize screen = forms::ScreenSize();
    screenScale_ = QSizeF(screen.width() / 1024.0, screen.height() / 786.0);
    for (controls::IQuoteGrid* quotes : {controls_.grid, controls_.fields}) {
        if (quotes != nullptr) {
            quotes->widget()->setProperty(forms::kColumnScaleProperty, screenScale_);
        }
    }
    grid::DataGrid& depth = *controls_.depth;
    depth.setProperty(forms::kColumnScaleProperty, screenScale_);
    // The field values reach the side panel's right edge, as the quick depth's columns do.
    if (controls_.fields != nullptr) {
        for (QHeaderView* header : controls_.fields->widget()->findChildren<QHeaderView*>()) {
            if (header->orientation() == Qt::Horizontal) {
                header->setStretchLastSection(true);
            }
        }
    }
    // The quick depth's text, its band's and headers' with it, grows no more than the smaller
    // ratio, as the watch grids' text does.
    if (QFont text = depth.font(); text.pointSizeF() > 0) {
        text.setPointSizeF(text.pointSizeF() * textScale());
        depth.setFont(text);
    }
    // Its four columns share the box's width: the theme's larger text scrolls none of them out
    // of a narrow panel.
    depth.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

double WatchLayout::textScale() const {
    return std::min(screenScale_.width(), screenScale_.height());
}

void WatchLayout::arrange() {
    if (controls_.grid == nullptr) {
        return;
    }
    const auto px = [](double twips) { return forms::Twips::toPx(twips); };
    const double tw = forms::Twips::perPixel();
    const double W = form_.width() * tw;
    const double H = form_.height() * tw;
    const double v = form_.style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    const double h = v;
    // The side panel is as wide, and the quick depth as high, as the screen makes them.
    const double side = 4675 * screenScale_.width();
    const double depth = 2595 * screenScale_.height();
    const double g = std::max(0.0, W - (side + 75) + v);
    controls_.grid->widget()->setGeometry(0, 0, px(g), px(std::max(0.0, H - 2 * h) + 2 * h));
    controls_.split->setGeometry(px(g), 0, px(75), form_.height());
    sidePanelWidth_ = static_cast<int32_t>(side - (v + 75));
    double p = H - (2 * h + depth);
    p = std::max(p, depth);
    // Both panels end at one right edge.
    const int panel = px(sidePanelWidth_ - 150);
    if (controls_.fields != nullptr) {
        controls_.fields->widget()->setGeometry(px(g + 75), 0, panel, px(p - 170));
        controls_.fields->widget()->show();
    }
    controls_.depth->setGeometry(px(g + 75), px(p - 170), panel, form_.height() - px(p - 170));
    controls_.depth->show();
    controls_.split->setStyleSheet(QString());
}

void WatchLayout::toggleSidePanel() {
    if (!sidePanelShown()) {
        arrange();
        return;
    }
    const auto px = [](double twips) { return forms::Twips::toPx(twips); };
    const double tw = forms::Twips::perPixel();
    const double v = form_.style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    sidePanelWidth_ = 0;
    controls_.fields->widget()->hide();
    controls_.depth->hide();
    const double gw = form_.width() * tw - 75 - v;
    QWidget* grid = controls_.grid->widget();
    grid->resize(px(gw), grid->height());
    controls_.split->move(px(gw), 0);
    controls_.split->setStyleSheet(QStringLiteral("background-color: rgb(0,255,0)"));
}

int32_t WatchLayout::gridRoom() const {
    const QWidget* grid = controls_.grid->widget();
    const int shown = grid->width() - form_.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
    // The grid draws its columns at the smaller of the screen's ratios.
    const double scale = textScale();
    return shown > 0 && scale > 0 ? static_cast<int32_t>(shown / scale) : 0;
}

// Left 10 twips, the width of the main window's client area, below the tickers. The client area
// already excludes the menu, tool and status bars, so only the windows docked inside it are taken
// off. A watch loads before it has its frame: it takes the workspace it opens in, and its own
// height leaves room for the caption and frame that come on top of it.
void WatchLayout::place() {
    QWidget* area = form_.container() != nullptr ? form_.container()->parentWidget() : nullptr;
    QSize frame;
    if (area == nullptr && forms::FormRegistry::MdiArea() != nullptr) {
        area = forms::FormRegistry::MdiArea()->viewport();
        frame = forms::CaptionAndFrame(form_);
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
    QWidget* main = MainWindowWidget();
    QAction* centre = main != nullptr ? modules::MainWindow().Action(menus::miMsgCenter) : nullptr;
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
    form_.Move(left, static_cast<int>(top), width, static_cast<int>(std::max(height, 0.0)));
}

// A workspace being loaded hands the watch its saved place: it moves right and down and
// shrinks to it, never the other way; with the main window minimised it takes the saved size
// at the left edge below the ticker.
void WatchLayout::placeFromWorkSpace() {
    const session::WindowPlacement& p = session::PendingWatchPlacement();
    QWidget* main = MainWindowWidget();
    int left = form_.Left();
    int top = form_.Top();
    int width = form_.Width();
    int height = form_.Height();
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
    form_.Move(left, top, width, height);
}

void WatchLayout::sizeMe() {
    QWidget* main = MainWindowWidget();
    if (main == nullptr) {
        return;
    }
    QWidget* client = form_.container() != nullptr ? form_.container()->parentWidget() : nullptr;
    err::Guard(QStringLiteral("frmMW.SizeMe-%1-%2")
                   .arg(client != nullptr ? client->height() * forms::Twips::perPixel() : 0)
                   .arg(main->height() * forms::Twips::perPixel()),
               [&] {
                   const double tw = forms::Twips::perPixel();
                   MainArea a;
                   a.minimised = main->isMinimized();
                   // The client area already excludes the menu, tool and status bars.
                   a.scaleWidth = client != nullptr ? client->width() * tw : 0;
                   a.scaleHeight = client != nullptr ? client->height() * tw : 0;
                   a.width = main->width() * tw;
                   a.height = main->height() * tw;
                   a.toolBar = true;
                   a.statusBar = false;
                   const auto ticker = [](const char* caption) {
                       MainArea::Ticker t;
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
                   const WatchRect r = watch::SizeMe(
                       a,
                       {static_cast<double>(form_.Left()), static_cast<double>(form_.Top()),
                        static_cast<double>(form_.Width()), static_cast<double>(form_.Height())});
                   form_.Move(static_cast<int>(r.left), static_cast<int>(r.top),
                              static_cast<int>(r.width), static_cast<int>(r.height));
               });
}

}  // namespace watch
