/*
 * Lays trades out as cells on a strip of one or more rows and handles the strip's menu.
 * InitialiseTickerMap reads the settings, empties the strip and sizes the window; after that each
 * tick goes through ShowTick to PlaceCell, which picks row and slot, has FillCell build the cell
 * and hands it to the strip. map_ records which strip index sits in which slot, and rowLeft_,
 * rowTop_ and lastCellWidth_ say where the last cell stands. Positions and widths are in twips,
 * and resizeEvent converts from pixels.
 */
#include "market/LabelTicker.h"

#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WorkspaceCalls.h"

namespace market {
namespace {

constexpr int kCellGap = 150;  // twips after each cell
constexpr int kRowGap = 15;
// Room kept before the text where a cell shows no glyph.
constexpr int kEmptyArrowWidth = 150;
constexpr int kDownArrowDrop = 30;

modules::MainWindowCalls* MainWindow() {
    return modules::BuiltMainWindow();
}

}  // namespace

// Without a main window or its workspace the strip falls back to 14000 twips.
int StripAreaWidthTwips() {
    return MainWindow() != nullptr && forms::FormRegistry::MdiArea() != nullptr
               ? static_cast<int>(
                     forms::Twips::fromPx(forms::FormRegistry::MdiArea()->viewport()->width()))
               : 14000;
}

bool TickerMenuAllowed() {
    if (mdlMainGenericCode::State().LoggedOff) {
        return false;
    }
    const QString mode = mdlMain::OrderEntryContext().Mode.trimmed();
    // An empty mode is allowed too; the match is exact, case included, after trimming.
    static const QStringList kAllowed = {QString(),
                                         QStringLiteral("DEFAULT"),
                                         QStringLiteral("MKTW"),
                                         QStringLiteral("ODDLOT"),
                                         QStringLiteral("MARKETDEPTH_ORDERENTRY"),
                                         QStringLiteral("STOCKSTT_QUICKENTRY"),
                                         QStringLiteral("STOCKSTT_ORDERENTRY")};
    return kAllowed.contains(mode);
}

// The base class reads formName before kind is moved into kind_, as bases are initialised before
// members.
LabelTicker::LabelTicker(LabelTickerKind kind) : VbForm(kind.formName), kind_(std::move(kind)) {
    setMdiChild(true);
    setMdiFrameless(true);
    setHideOnClose(false);
    setCaption(kind_.caption);
    strip_ = new widgets::TickerStrip(this);
    strip_->setObjectName(QStringLiteral("picTicker"));
    // Clicks pass through the strip to this window, whose mouse handlers record the section and
    // open the menu.
    strip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lnRuling_ = new forms::VbLine(this);
    lnRuling_->setObjectName(QStringLiteral("lnRuling"));
    lnRuling_->setBorderColor(QColor(128, 128, 128));
}

LabelTicker::~LabelTicker() = default;

void LabelTicker::DockAtTop() {
    const int width = StripAreaWidthTwips();
    Move(0, 0, width);
    // The strip follows the window only once it is shown; until then it has no width of its own.
    stripWidth_ = width;
}

void LabelTicker::showEvent(QShowEvent* event) {
    VbForm::showEvent(event);
    if (subWindow() != nullptr) {
        Move(Left(), Top(), StripAreaWidthTwips());
    }
}

void LabelTicker::ShowTick(const PulledTick& tick, const QString& id) {
    const DisplayFields f = MakeDisplayFields(tick.rec, id);
    PlaceCell(
        CellStringBuilder(settings_.option, f.time, f.symbol, f.quantity, f.price, f.netChange),
        f.direction);
}

void LabelTicker::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    strip_->setGeometry(0, 0, width(), height());
    // The new width counts from the next cell on; cells already placed are not laid out again
    // here.
    stripWidth_ = static_cast<int>(std::lround(forms::Twips::fromPx(width())));
    const double bottom = forms::Twips::fromPx(height()) - forms::Twips::perPixel();
    lnRuling_->setGeometry(0, 0, width(), height());
    // The line's last pixel is the window's last column.
    lnRuling_->setLine(0, bottom, forms::Twips::fromPx(width() - 1), bottom);
}

void LabelTicker::InitialiseTickerMap() {
    err::Guard(kind_.formName + QStringLiteral(".InitialiseTickerMap"), [this] {
        ensureLoaded();
        QStringList unreadable;
        settings_ = ReadTickerSettings(kind_.section, {.symbols = kind_.symbols}, &unreadable);
        for (const QString& value : unreadable) {
            Feed().Log(kind_.formName + QStringLiteral(".ReadTickerSettings: default kept for ") +
                       value);
        }
        // Must run while map_ still has its old rows, since the assign below forgets which indexes
        // the strip holds.
        ClearAllRows();
        strip_->setBackground(settings_.background);
        strip_->setDataFont(settings_.Font());
        strip_->setArrowPointSize(static_cast<int>(std::lround(settings_.fontSize)));
        rowLeft_ = rowTop_ = cellWidth_ = rowHeight_ = 0;
        // The first cell after a reset starts a fresh row, whatever the old one held.
        lastCellWidth_ = 0;
        currentRow_ = 1;
        // At least one row, because placing a cell indexes the current row without a check.
        rowCount_ = std::max<int>(1, settings_.rows);
        map_.assign(static_cast<size_t>(rowCount_), std::vector<int>(kSlots, 0));
        fullRowLogged_ = false;
        // Comes after the font and row count are set, as both decide the height.
        SizeTickerWindow();
        modules::Workspace().RepositionForms();
    });
}

void LabelTicker::SizeTickerWindow() {
    const QSize arrow = strip_->MeasureArrow();
    const QSize data = strip_->MeasureText(QStringLiteral("<data>"));
    // The taller of glyph and text sets the row: 240 and 285 twips over three rows give (285 + 15)
    // * 3 = 900.
    const int height = std::max(arrow.height() + kRowGap, data.height() + kRowGap) * rowCount_;
    const int twipsWidth = stripWidth_ > 0 ? stripWidth_ : Width();
    QWidget* frame = container();
    // Taken before the resize, while the difference between frame and window is still the border
    // alone.
    const int border = frame != this ? std::max(0, frame->height() - this->height()) : 0;
    resize(forms::Twips::toPx(twipsWidth), forms::Twips::toPx(height));
    // The frame the strip sits in takes the new rows too, else it shows only the first.
    if (frame != this) {
        frame->resize(frame->width(), forms::Twips::toPx(height) + border);
    }
}

int LabelTicker::TickerMap(int row, int slot) const {
    if (row < 1 || row > rowCount_ || slot < 1 || slot > kSlots) {
        return 0;
    }
    return map_[static_cast<size_t>(row - 1)][static_cast<size_t>(slot - 1)];
}

// The row must be valid here. Slots fill from the left without gaps, so the first 0 follows the
// last used cell; a full row returns 0.
int LabelTicker::FirstFreeSlot(int row) const {
    const std::vector<int>& cells = map_[static_cast<size_t>(row - 1)];
    const auto free = std::find(cells.begin(), cells.end(), 0);
    return free == cells.end() ? 0 : static_cast<int>(free - cells.begin()) + 1;
}

// Only the row being entered is emptied, so the older trades in the other rows stay in view until
// filling reaches them. After the last row it starts again at the top.
void LabelTicker::NextRow() {
    if (currentRow_ < rowCount_) {
        ++currentRow_;
        rowLeft_ = 0;
        rowTop_ += rowHeight_;
    } else {
        currentRow_ = 1;
        rowLeft_ = rowTop_ = cellWidth_ = rowHeight_ = 0;
    }
    lastCellWidth_ = 0;
    ClearRow(currentRow_);
}

void LabelTicker::PlaceCell(const QString& text, int16_t direction) {
    // The glyph's width is counted even where FillCell leaves the glyph out, so a row may break a
    // little early.
    const int measured =
        strip_->MeasureArrow().width() + strip_->MeasureText(text).width() + kCellGap;
    // A row whose 100 slots are used is full as well as one the cell does not fit.
    const bool slotsUsed = FirstFreeSlot(currentRow_) == 0;
    if (slotsUsed && !fullRowLogged_) {
        fullRowLogged_ = true;
        Feed().Log(kind_.formName + QStringLiteral(".PlaceCell: all 100 cells of row ") +
                   QString::number(currentRow_) + QStringLiteral(" used; next row"));
    }
    // rowLeft_ is the left edge of the last cell, not its end. On a strip of 14000, a last cell at
    // 11500 and 1400 wide ends at 12900, so a new one of 1200 moves to the next row. A cell wider
    // than the whole strip is still placed, at the left of the row entered.
    if (slotsUsed || lastCellWidth_ + rowLeft_ + measured > stripWidth_) {
        NextRow();
    }
    const int slot = FirstFreeSlot(currentRow_);
    if (slot == 0) {
        return;
    }
    if (slot > 1) {
        rowLeft_ += lastCellWidth_;
    }
    // Row 2, slot 3 gives 103. Indexes are unique across rows and start at 1, which leaves 0 free
    // to mean an empty slot.
    const int index = (currentRow_ - 1) * kSlots + slot;
    // Sets pending_, cellWidth_ and rowHeight_, so it must precede the positioning and the width
    // kept for the next cell.
    FillCell(text, direction);
    pending_.left = rowLeft_;
    pending_.top = rowTop_;
    strip_->Place(index, pending_);
    lastCellWidth_ = cellWidth_;
    map_[static_cast<size_t>(currentRow_ - 1)][static_cast<size_t>(slot - 1)] = index;
}

// Direction 1 takes the positive colour and 2 the negative, with or without arrows; other values
// keep the general colour. The text starts further left or right accordingly, as only a cell
// without a glyph gets the fixed gap.
void LabelTicker::FillCell(const QString& text, int16_t direction) {
    widgets::TickerCell c;
    const QSize arrow = strip_->MeasureArrow();
    const QSize data = strip_->MeasureText(text);
    // A direction other than these keeps the pattern cell's look: no glyph, its width.
    c.arrowWidth = arrow.width();
    c.colour = settings_.general;
    const bool arrows = settings_.arrows == 1;
    if (direction == 0 || (!arrows && (direction == 1 || direction == 2))) {
        c.arrowWidth = kEmptyArrowWidth;
    }
    if (direction == 1) {
        c.colour = settings_.positive;
        c.arrow = arrows ? style::Glyph::ArrowUp : style::Glyph::None;
    } else if (direction == 2) {
        c.colour = settings_.negative;
        c.arrow = arrows ? style::Glyph::ArrowDown : style::Glyph::None;
        c.arrowTopOffset = arrows ? kDownArrowDrop : 0;
    }
    c.arrowColour = c.colour;
    c.text = text;
    c.dataWidth = data.width();
    c.height = data.height();
    cellWidth_ = c.arrowWidth + c.dataWidth + kCellGap;
    rowHeight_ = std::max(arrow.height() + kRowGap, data.height() + kRowGap);
    pending_ = c;
}

void LabelTicker::ClearRow(int row) {
    // Checked against map_ and not rowCount_, since the map's own size is what bounds the access
    // below.
    if (row < 1 || row > static_cast<int>(map_.size())) {
        return;
    }
    for (int& index : map_[static_cast<size_t>(row - 1)]) {
        // Rows have no gaps, so the first free slot ends the used part.
        if (index == 0) {
            break;
        }
        strip_->Remove(index);
        index = 0;
    }
    // Lets the next full row be logged again.
    fullRowLogged_ = false;
}

void LabelTicker::ClearAllRows() {
    for (int row = 1; row <= static_cast<int>(map_.size()); ++row) {
        ClearRow(row);
    }
    strip_->Clear();
}

void LabelTicker::mousePressEvent(QMouseEvent* event) {
    // Recorded on the press of any button, so it is in place before the release opens the menu.
    TickerSettingsCaller() = kind_.section;
    VbForm::mousePressEvent(event);
}

void LabelTicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        ShowTickerMenu(event->globalPosition().toPoint());
    }
    VbForm::mouseReleaseEvent(event);
}

void LabelTicker::ShowTickerMenu(const QPoint& at) {
    PopUpTickerMenu(kind_.menu, kind_.settingsItem, kind_.closeItem, at);
}

void PopUpTickerMenu(const QString& menu, const QString& settingsItem, const QString& closeItem,
                     const QPoint& at) {
    modules::MainWindowCalls* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    const bool allowed = TickerMenuAllowed();
    // The items are greyed, not hidden, and the menu opens either way. They belong to the main
    // window, so the state set here outlasts the popup and has to be worked out at each opening.
    for (const QString& item : {settingsItem, closeItem}) {
        if (QAction* a = main->Action(item)) {
            a->setEnabled(allowed);
        }
    }
    if (QMenu* popup = main->Menu(menu)) {
        // Returns at once, without waiting for a choice.
        popup->popup(at);
    }
}

}  // namespace market
