/*
 * Builds and feeds a strip of two index lines, each a coloured back with a label and an arrow over
 * it, beside the phase label and its button. The constructor makes the widgets, Load places the
 * strip and colours the arrows, and ShowSensex shows it and then has InitSubscribes take the line
 * names from themes.ini and send the snapshot request. Index records come in through CallResponse,
 * which offers each to both lines; UpdateLine accepts it only where its name equals the frame's
 * title. That hidden title therefore links settings to data, and SetLineName keeps it in step with
 * the visible label.
 */
#include "market/frmSensex.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "market/IndexRecord.h"
#include "market/TickerSettings.h"
#include "market/frmIndex.h"
#include "market/frmIndexConfig.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/Topics.h"
#include "widgets/Transparent.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
namespace ix = market::indexrec;

}  // namespace

namespace pelkui_market {

void RegisterFrmSensex() {
    // Ties the index rows of the market feed to CallResponse, so the panel needs no handler of its
    // own for the reply to the request sent in InitSubscribes.
    modules::RegisterWindow<frmSensex>(QStringLiteral("frmSensex"))
        .row(notification::MarketRows(), &notification::MarketRowRoad::sensexRow,
             &frmSensex::CallResponse, modules::Reach::Create);
}

}  // namespace pelkui_market

namespace {

// Sizes in this file are in twips unless they go straight into a widget call; at 96 dpi 15 twips
// make a pixel, so the strip's 345 come to 23 pixels.
int Px(int twips) {
    return forms::Twips::toPx(twips);
}

QColor Bgr(uint32_t colour) {
    return market::ColourFromIni(static_cast<int32_t>(colour));
}

// The drop-down button shows a downward triangle for "6" and an upward one for "5", as the
// symbol font it was drawn in did; its text stays the digit the main window tests.
class PhaseButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // With its text emptied the style paints only the button's face; the digit stays in text()
        // and merely picks the triangle below.
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        // Leaves the middle 40% of the width and 30% of the height: on a 23 x 23 button the
        // triangle is about 9 wide and 7 high.
        const QRectF r = QRectF(rect()).adjusted(width() * 0.3, height() * 0.35, -width() * 0.3,
                                                 -height() * 0.35);
        QPainterPath path;
        if (text() == QLatin1String("5")) {
            path.moveTo(r.left(), r.bottom());
            path.lineTo(r.right(), r.bottom());
            path.lineTo(r.center().x(), r.top());
        } else {
            path.moveTo(r.left(), r.top());
            path.lineTo(r.right(), r.top());
            path.lineTo(r.center().x(), r.bottom());
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, isEnabled() ? Qt::black : Qt::gray);
    }
};

// A 21 x 16 arrow in the up or down colour, on white, which is transparent on the panel.
QPixmap Arrow(bool up) {
    // The shape is first drawn black on white as a template, from which the Transparent call makes
    // the coloured picture. Antialiasing stays off, so the template holds no in-between greys that
    // the white mask at the end would miss.
    QImage template_(21, 16, QImage::Format_RGB32);
    template_.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed on; an image should not be
        // read or copied while a painter is still active on it.
        QPainter p(&template_);
        QPainterPath path;
        if (up) {
            path.moveTo(10.5, 1);
            path.lineTo(19, 14);
            path.lineTo(2, 14);
        } else {
            path.moveTo(2, 2);
            path.lineTo(19, 2);
            path.lineTo(10.5, 15);
        }
        p.fillPath(path, Qt::black);
    }
    // A new QImage has undefined pixels, so the picture depends on the Transparent call to write
    // the whole of it.
    QImage target(21, 16, QImage::Format_RGB32);
    if (up) {
        Transparent::SetUpArrowPictureColor(target, template_);
    } else {
        Transparent::SetDownArrowPictureColor(target, template_);
    }
    QPixmap pixmap = QPixmap::fromImage(target);
    // White pixels become the transparent part of the mask, which lets the line's back colour show
    // around the arrow.
    pixmap.setMask(pixmap.createMaskFromColor(Qt::white));
    return pixmap;
}

}  // namespace

frmSensex::frmSensex() : forms::VbForm(QStringLiteral("frmSensex")) {
    setHideOnClose(true);
    const QFont line(QStringLiteral("Arial"), 10, QFont::Bold);
    const int widths[2] = {3465, 3105};
    const int lefts[2] = {0, 3480};
    const char* designTexts[2] = {"SENSEX", "NIFTY"};
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(i == 0 ? QStringLiteral("Frame1") : QStringLiteral("Frame2"));
        // The frame's caption is only the key the lines are matched by; it is not shown.
        frame->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); "
                           "margin: 0; padding: 0; }"
                           "QGroupBox::title { color: transparent; }"));
        QFont tiny(QStringLiteral("Arial"));
        tiny.setPointSizeF(i == 0 ? 2.25 : 3.75);
        frame->setFont(tiny);
        frame->setGeometry(Px(lefts[i]), 0, Px(widths[i]), Px(345));
        // The line shows the index its label names until themes.ini chooses another.
        frame->setTitle(QLatin1String(designTexts[i]));
        // The back is created before the label and the arrows, so it lies beneath them. UpdateLine
        // colours this widget, and the label on top, which does not fill its own background, lets
        // the colour through.
        auto* back = new QLabel(frame);
        back->setObjectName(i == 0 ? QStringLiteral("sensexback") : QStringLiteral("niftyback"));
        back->setAutoFillBackground(true);
        back->setGeometry(1, 1, frame->width() - 2, frame->height() - 2);
        auto* label = new QLabel(QLatin1String(designTexts[i]), frame);
        label->setObjectName(QStringLiteral("lblNifty_%1").arg(i));
        label->setFont(line);
        // The 24 pixels kept free at the right are the arrow's place: it starts 23 pixels before
        // the frame's edge and is 21 wide.
        label->setGeometry(Px(60), 1, frame->width() - Px(60) - 24, frame->height() - 2);
        label->installEventFilter(this);
        label->setMouseTracking(true);
        // Both arrows of a line sit on the same spot, so at most one may be visible at a time.
        // They are stored at i * 2 + a, up first: the second line (i = 1) owns entries 2 and 3.
        for (int a = 0; a < 2; ++a) {
            auto* arrow = new QLabel(frame);
            arrow->setObjectName(QStringLiteral("picNetchange_%1").arg(i * 2 + a));
            arrow->setGeometry(frame->width() - 23, (frame->height() - 16) / 2, 21, 16);
            arrow->hide();
            arrows_[static_cast<size_t>(i * 2 + a)] = arrow;
        }
        frames_[static_cast<size_t>(i)] = frame;
        labels_[static_cast<size_t>(i)] = label;
        backs_[static_cast<size_t>(i)] = back;
    }
    phase_ = new QLabel(QStringLiteral("Markets"), this);
    phase_->setObjectName(QStringLiteral("Label1"));
    phase_->setFont(line);
    phase_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    command4_ = new PhaseButton(QStringLiteral("6"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    connect(command4_, &QPushButton::clicked, this,
            [] { modules::MainWindow().fnmnuBoardStatus(); });
    setFixedHeight(Px(345));
    // Its own row: nothing behind it shows through its gaps.
    setAutoFillBackground(true);
}

// Runs before the strip is used, since InitSubscribes calls ensureLoaded first. With a main window
// it becomes a docked, hidden row; without one it is sized to reach from its x to the screen's
// right edge.
void frmSensex::Load() {
    err::Guard(QStringLiteral("frmSensex.Form_Load"), [this] {
        // The strip goes with the tool bar: a row of its own above the work area, so that the
        // tickers and windows docked at the work area's top lie below it, not over it.
        if (modules::MainWindowCalls* main = modules::BuiltMainWindow()) {
            main->DockBelowToolBar(this);
            // A child shows with its parent; the strip waits for ShowSensex after the log-on.
            hide();
        } else {
            resize(forms::ScreenSize().width() - x(), Px(345));
        }
        RebuildArrows();
        // No arrow may show until a record has told the sign of the net change.
        for (QLabel* arrow : arrows_) {
            arrow->hide();
        }
        forms::FormRegistry::Get<frmIndexConfig>().ensureLoaded();
        if (session::IsEdition(Edition::Ulvan)) {
            phase_->setText(QStringLiteral("Phase"));
        }
        Layout();
    });
}

void frmSensex::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    Layout();
}

// Anchors the button 75 twips from the right edge and the phase label directly to its left. The
// button must be placed first, because the label's position is computed from the button's x.
void frmSensex::Layout() {
    const int button = Px(345);
    command4_->setGeometry(width() - button - Px(75), 0, button, height());
    // The width is measured from a fixed text and not from the one shown, so the label keeps its
    // place and size when the phase changes.
    const int label =
        phase_->fontMetrics().horizontalAdvance(QStringLiteral("CP Publication")) + Px(120);
    phase_->setGeometry(command4_->x() - label, 0, label, height());
}

void frmSensex::RebuildArrows() {
    // The colours are read anew before the pictures are made; in the other order the arrows would
    // be drawn in the colours read earlier.
    Transparent::ReadIniFile_ArrowColor();
    for (int i = 0; i < 4; ++i) {
        // Even entries are up arrows and odd ones down, the same order as in the constructor. Only
        // the pictures change here, so an arrow that is showing stays visible.
        arrows_[static_cast<size_t>(i)]->setPixmap(Arrow(i % 2 == 0));
    }
}

void frmSensex::ShowSensex() {
    // Its row takes height from the workspace: the windows docked at its foot move up.
    modules::MainWindow().KeepWorkspaceFoot([this] { Show(); });
    InitSubscribes();
}

// Despite its name this follows the argument: true shows the strip and false hides it. Unlike
// ShowSensex it neither reads themes.ini again nor sends the request.
void frmSensex::HideSensex(bool visible) {
    modules::MainWindow().KeepWorkspaceFoot([this, visible] {
        if (visible) {
            Show();
        } else {
            Hide();
        }
    });
}

// Title and label must change together. UpdateLine compares the title with the record's name
// exactly, including case, so a line titled "Nifty" would take no record named "NIFTY".
void frmSensex::SetLineName(int line, const QString& name) {
    Frame(line).setTitle(name);
    lblNifty(line).setText(name);
}

void frmSensex::InitSubscribes() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmSensex.InitSubscribes"), [this] {
        const files::IniFile& ini = mdlMain::ThemesIni();
        const QString section = QStringLiteral("GINDEXWATCH");
        // With no keys in the section the line names and the rows of the index window stay as they
        // are, and the request still goes out.
        const QStringList keys = ini.keys(section);
        if (!keys.isEmpty()) {
            frmIndex::RowList rows;
            for (const QString& key : keys) {
                const QString value = ini.read(section, key);
                // Each key that starts with GRID adds one row to the index window. The three lists
                // grow together so that a row has the same position in all of them; value and
                // change stay blank here.
                if (key.startsWith(QLatin1String("GRID"))) {
                    rows.names << value;
                    rows.values << QString();
                    rows.changes << QString();
                } else if (key == QLatin1String("INDEX1") || key == QLatin1String("INDEX2")) {
                    const int line = key == QLatin1String("INDEX1") ? 0 : 1;
                    // A line set to NONE is hidden but still gets that name as its title, so it no
                    // longer matches the index it showed before.
                    Frame(line).setVisible(value != QLatin1String("NONE"));
                    SetLineName(line, value);
                }
            }
            // Noted before the blank closing row is added, since afterwards the list is never
            // empty. If only INDEX1 and INDEX2 are present, the index window is cleared and not
            // filled.
            const bool anyRow = !rows.names.isEmpty();
            rows.names << QString();
            rows.values << QString();
            rows.changes << QString();
            frmIndex& watch = forms::FormRegistry::Get<frmIndex>();
            watch.ClearRows();
            if (anyRow) {
                watch.PopulateGridData(rows);
            }
        }
        // The one index registration of the program; the request only travels with it.
        static char16_t kSensex[] = u"SENSEX";
        // Text and request are static, so the pointers handed over stay valid after this function
        // returns.
        static rec::IndexSnapRequestRec request{0, 2, kSensex};
        notification::MainSubscriptions::GetSnapshot(mdlMainGenericCode::ClientHandle(),
                                                     QLatin1String(topics::INDXSNAP), &request,
                                                     sizeof request);
    });
}

void frmSensex::CallResponse(notification::IndexItem& row) {
    for (int line = 0; line < 2; ++line) {
        UpdateLine(line, row);
    }
}

// Paints one line from a record. A record with another name leaves both the line and the record
// untouched, because the check comes before anything is written.
void frmSensex::UpdateLine(int line, notification::IndexItem& row) {
    notification::IndexItem* item = &row;
    const QString name = ix::Name(*item);
    if (name != Frame(line).title()) {
        return;
    }
    const int decimals = ix::Decimals(name);
    const auto value = static_cast<float>(ix::Value(*item));
    const QString valueText = ix::Grouped(value, decimals);
    QString& change = item->IndexNetChangeText;
    // The reference makes this rewrite the record's own text, so code that reads the record
    // afterwards finds the change with two decimals. If both lines show the same index, the second
    // pass parses the text already grouped here.
    change = ix::Grouped(ix::Number(change), 2);
    QLabel& label = lblNifty(line);
    QLabel& back = Back(line);
    const int32_t net = item->raw.NetChange;
    const uint32_t up = Transparent::UpArrowColor();
    const uint32_t down = Transparent::DownArrowColor();
    QPalette text = label.palette();
    QPalette fill = back.palette();
    // In the classic view the whole line takes the up or down colour under white text and the
    // arrows are hidden; a net change of 0 falls to the down colour.
    if (mdlMain::OrderEntryDefaults().ClassicIndexView != 0) {
        label.setAlignment(Qt::AlignCenter);
        for (QLabel* arrow : arrows_) {
            arrow->hide();
        }
        fill.setColor(QPalette::Window, Bgr(net > 0 ? up : down));
        text.setColor(QPalette::WindowText, Qt::white);
    } else {
        fill.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const float last = lastValue_[static_cast<size_t>(line)];
        // The text colour compares with the previous value shown, where 0 means none yet, while
        // the arrow follows the net change. After 24010, a value of 24005 with a net change of +30
        // gives text in the down colour beside an up arrow; a repeated 24005 turns the text black.
        const QColor colour = last == 0 || last == value ? QColor(Qt::black)
                              : last < value             ? Bgr(up)
                                                         : Bgr(down);
        text.setColor(QPalette::WindowText, colour);
        picNetchange(line * 2).setVisible(net > 0);
        picNetchange(line * 2 + 1).setVisible(net < 0);
        // Stored only after the colour has been chosen; earlier, the value would be compared with
        // itself and the text would stay black.
        lastValue_[static_cast<size_t>(line)] = value;
    }
    label.setPalette(text);
    back.setPalette(fill);
    label.setText(name + " [ " + valueText + "  " + change + " ]");
    const QString time = modStrings::DispTime(QString::number(item->raw.Time));
    lastTime_[static_cast<size_t>(line)] = time;
    label.setToolTip(time);
}

bool frmSensex::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the two labels alone, so a double click on an arrow does not open
    // the window. Returning true ends the event here.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == labels_[0] || watched == labels_[1])) {
        mdlMainGenericCode::ShowAndRaise(QStringLiteral("frmIndexIndices"));
        return true;
    }
    return VbForm::eventFilter(watched, event);
}
