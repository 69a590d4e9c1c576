/*
 * Shows index records as coloured rows and lets the user drag, hide and place the window. Records
 * enter at CallResponse and change only rows that PopulateGridData has already made. Each row
 * keeps its direction as the first digit of its COLOR text, and the grid's draw callback turns
 * that digit into colours at paint time, so a theme or arrow change needs new colour members and a
 * repaint, not new rows. Load opens the table and fixes the screen scale, so methods that add or
 * clear rows call ensureLoaded first.
 */
#include "market/frmIndex.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/themes/ThemeValues.h"
#include "core/vb/VbNumber.h"
#include "market/IndexRecord.h"
#include "market/TickerSettings.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MarketRows.h"
#include "widgets/Transparent.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
namespace ix = market::indexrec;

}  // namespace

namespace pelkui_market {

void RegisterFrmIndex() {
    modules::RegisterWindow<frmIndex>(QStringLiteral("frmIndex"))
        .row(notification::MarketRows(), &notification::MarketRowRoad::indexRow,
             &frmIndex::CallResponse, modules::Reach::Create)
        .workspace(menus::mniIndex);
}

}  // namespace pelkui_market

namespace {

// Load opens the window at this width too; only the opening height differs from the least height.
constexpr int kMinWidth = 9240;  // twips, inner size
constexpr int kMinHeight = 1680;
// The height the window opens with, for some twenty rows.
constexpr int kOpenHeight = 7200;

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

// The grid's own font, which the books read as the theme's: the design size, whatever the
// screen.
QFont CellFont() {
    return QFont(QStringLiteral("Arial"), 8);
}

// Theme colours and arrow colours both pass through this one conversion, so a number from either
// source is read the same way.
QColor Bgr(uint32_t colour) {
    return market::ColourFromIni(static_cast<int32_t>(colour));
}

// Reads the stored value by field name, which also reaches COLOR, whose column is hidden.
QString Field(int row, const grid::DataGrid& g, const char* name) {
    return g.valueAt(row, QLatin1String(name)).toString();
}

}  // namespace

// Builds the widgets and the table's fields but leaves the table closed. Until Load opens it,
// RandomAddRows turns records away.
frmIndex::frmIndex() : forms::VbForm(QStringLiteral("frmIndex")) {
    setCaption(QStringLiteral("Index Watch"));
    setHideOnClose(true);
    setKeyPreview(true);
    // Borderless, inside the workspace: without a frame of its own it never lies over the menus
    // and strips of the main window, with or without a window manager.
    setMdiChild(true);
    setMdiFrameless(true);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // These text colours hold until ApplyTheme finds a filled theme section; without one they stay
    // the button face colour.
    foreBack_ = foreUp_ = foreDown_ = face;
    // A child widget does not paint its palette's Window colour unless it fills its own
    // background, so the black set below depends on this.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);

    title_ = new QLabel(QStringLiteral("Index Monitor"), this);
    title_->setObjectName(QStringLiteral("Label8"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    title_->setFont(bold);
    title_->setStyleSheet(QStringLiteral("color: white"));
    title_->move(Px(120), 0);
    title_->adjustSize();
    // A plain label, not a button: it ignores the press, which goes on to mousePressEvent, where
    // its geometry is tested.
    close_ = new QLabel(QStringLiteral("X"), this);
    close_->setObjectName(QStringLiteral("Label7"));
    QFont courier(QStringLiteral("Courier"));
    courier.setPointSizeF(9.75);
    courier.setBold(true);
    close_->setFont(courier);
    close_->setStyleSheet(QStringLiteral("color: white"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->adjustSize();

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    // The current row keeps its up or down colours.
    grid_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect |
                      grid::DataGrid::KeepCellColours);
    // The widths are multiplied by 3.6 in whole numbers below: 64 becomes 230, 40 becomes 144 and
    // 20 becomes 72, so the four visible columns take 590 together.
    const struct {
        const char* field;
        int width;
        Qt::Alignment cell;
        bool visible;
    } columns[] = {{"Symbol", 64, Qt::AlignLeft, true},
                   {"Indexval", 40, Qt::AlignRight, true},
                   {"NetChange", 40, Qt::AlignRight, true},
                   {"Image", 20, Qt::AlignCenter, true},
                   {"COLOR", 64, Qt::AlignLeft, false}};
    auto& t = grid_->table();
    for (const auto& c : columns) {
        grid::GridColumn column;
        column.name = QLatin1String(c.field);
        column.caption = QLatin1String(c.field == std::string_view("COLOR") ? "Color" : c.field);
        // The arrow column shows a glyph for the stored image number.
        column.fieldName =
            QLatin1String(c.field == std::string_view("Image") ? "ImageGlyph" : c.field);
        // The design widths, spread over the window's width.
        column.width = c.width * 36 / 10;
        column.textColour = QColor(Qt::white);
        column.alignment = c.cell | Qt::AlignVCenter;
        column.headerAlignment =
            (c.field == std::string_view("Symbol") ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter;
        column.visible = c.visible;
        column.disableSorting = true;
        grid_->addColumn(column);
        t.addField(QLatin1String(c.field), grid::FieldKind::Text,
                   c.field == std::string_view("COLOR") ? 5 : 50);
    }
    // A field with no column of its own name: the Image column shows it, while the Image field
    // keeps the number that the draw callback tests.
    t.addField(QStringLiteral("ImageGlyph"), grid::FieldKind::Text, 1);
    // Rows are found by this field through findKey, so a record updates a row only when its name
    // matches the stored Symbol.
    t.setKeyField(QStringLiteral("Symbol"));
    grid::GridAppearance look;
    look.background = Qt::black;
    look.gridLines = false;
    look.headerBackground = face;
    look.headerText = QApplication::palette().color(QPalette::WindowText);
    QFont header(QStringLiteral("Arial"));
    header.setPointSizeF(8.25);
    header.setBold(true);
    look.headerFont = header;
    look.selectedBackground = Qt::black;
    look.selectedText = Qt::white;
    look.scrollBars = 0;
    look.rowHeight = Px(300);
    grid_->setAppearance(look);
    grid_->setFont(CellFont());
    grid_->setColumnsFont(CellFont());
    // Symbol leaves at once with the grid's look, and Image changes its text colour only. The
    // other cells take both background and text colour from the first COLOR digit: with "100" they
    // get up_ behind foreUp_.
    grid_->setCustomDraw([this](int row, int column, bool, bool, grid::CellStyle& style) {
        const QString field = grid_->column(column).name;
        const int symbol = 0;
        if (column == symbol || field == QLatin1String("Image")) {
            if (field == QLatin1String("Image")) {
                const QString image = Field(row, *grid_, "Image");
                // The glyph takes the colour that the value cells use as background; any other
                // number, such as the 2 of a new row, keeps the style it came with.
                style.textColour = image == QLatin1String("0")   ? up_
                                   : image == QLatin1String("1") ? down_
                                                                 : style.textColour;
            }
            return;
        }
        // The single blank stored as net change of a currency pair counts as empty here, so that
        // cell keeps the plain background.
        if (grid_->displayText(row, column).trimmed().isEmpty()) {
            return;
        }
        const QString code = Field(row, *grid_, "COLOR");
        const QChar state = code.isEmpty() ? QChar() : code.at(0);
        style.background = StateBackColour(state);
        style.textColour = StateFontColour(state);
    });
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            Hide();
        }
    };
    // Button 2 is the right one. The point comes relative to the grid, while a popup menu wants
    // screen coordinates.
    grid_->events.OnMouseUp = [this](int button, int, int x, int y) {
        if (button == 2) {
            ShowConfigMenu(grid_->mapToGlobal(QPoint(x, y)));
        }
    };
}

// The order matters: the window is sized in design pixels, scaled to the screen, and then the
// ratios are stored. ScaledX, ScaledY and ScaledFont read them, so column fonts, least size and
// theme fonts must come after that.
void frmIndex::Load() {
    err::Guard(QStringLiteral("frmIndex.Form_Load"), [this] {
        std::vector<QImage> images;
        QImage upPicture(21, 16, QImage::Format_RGB32);
        QImage downPicture(21, 16, QImage::Format_RGB32);
        // As in ReloadArrowColours, the images are loaded before the arrow colours are asked for.
        // The pictures themselves are not kept.
        Transparent::LoadArrowImages(images, upPicture, downPicture);
        resize(Px(kMinWidth), Px(kOpenHeight));
        forms::ScaleFormToScreen(*this);
        scale_ = QSizeF(forms::ScaleRatioX(), forms::ScaleRatioY());
        // Column fonts are the grid's own and follow the screen like the window's other text.
        grid_->setColumnsFont(ScaledFont(CellFont()));
        // Never smaller than the design's inner size on this screen.
        setMinimumSize(ScaledX(kMinWidth), ScaledY(kMinHeight));
        // Its place is taken when it is first shown, in the room the workspace has then.
        setAttribute(Qt::WA_Moved, false);
        grid_->table().open();
        ApplyTheme(name(), workspace::kDefaultTheme);
        // ApplyTheme may just have set up_ and down_ from the theme. The arrow colours replace
        // them, so these two lines must stay after it.
        up_ = Bgr(Transparent::UpArrowColor());
        down_ = Bgr(Transparent::DownArrowColor());
    });
}

void frmIndex::setVisible(bool visible) {
    // Worked out before the base call, since showing can give the window its sub window and the
    // test would then fail. A workspace that moved the window earlier has set WA_Moved, which
    // keeps that place.
    const bool first = visible && subWindow() == nullptr && !testAttribute(Qt::WA_Moved);
    VbForm::setVisible(visible);
    if (first) {
        placeInWorkspace();
    }
}

// Handles both a window standing on its own, placed against the screen, and one inside the
// workspace, placed against the room left there.
void frmIndex::placeInWorkspace() {
    QWidget* frame = container();
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    if (frame->isWindow()) {
        const QRect screen = frame->screen() != nullptr ? frame->screen()->availableGeometry()
                                                        : QRect(QPoint(0, 0), forms::ScreenSize());
        // QRect's right edge is the last pixel inside, hence the 1. With a right edge of 1919 and
        // a frame 616 wide, the left side goes to 1304; a frame wider than the screen starts at
        // the screen's left edge instead of beyond it.
        frame->move(std::max(screen.left(), screen.right() + 1 - frame->width()), screen.top());
        return;
    }
    // With no room known the frame stays where it is.
    if (room.isEmpty()) {
        return;
    }
    // A low workspace takes fewer rows, never fewer than its least height.
    if (frame->height() > room.height()) {
        frame->resize(frame->width(), std::max(room.height(), frame->minimumHeight()));
    }
    frame->move(std::max(room.left(), room.right() + 1 - frame->width()), room.top());
    MoveInsideWorkspace();
}

// The title follows the session's edition, so it is read again at each activation. It is resized
// afterwards because its geometry is also the area that takes a drag with any button.
void frmIndex::Activate() {
    const int32_t edition = session::Session().Edition;
    title_->setText(edition == Edition::Mbrtl   ? QStringLiteral("Sector Monitor")
                    : edition == Edition::Ulvan ? QStringLiteral("Index Watch")
                                                : QStringLiteral("Index Monitor"));
    title_->adjustSize();
}

void frmIndex::KeyPress(int16_t& key) {
    if (key == 27) {
        Hide();
    }
}

void frmIndex::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    // Must come first: the grid's top is worked out from the close mark's new position. At 15
    // twips to the pixel and no scaling, the mark stands at 2; if it is 16 high its bottom is 17
    // and the rows start at 18, not at the 14 of the title strip.
    placeClose();
    // The close mark's font is taller than the 210-twip title strip: the rows start below it.
    const int top = std::max(ScaledY(210), close_->geometry().bottom() + 1);
    grid_->setGeometry(ScaledX(60), top, width() - ScaledX(60), height() - top);
}

void frmIndex::placeClose() {
    close_->move(width() - close_->width() - ScaledX(100), ScaledY(30));
}

// Twips become whole design pixels first and the ratio is applied after: at 15 twips to the pixel,
// 9240 give 616, and a ratio of 1.25 makes that 770.
int frmIndex::ScaledX(int twips) const {
    return static_cast<int>(std::lround(Px(twips) * scale_.width()));
}

int frmIndex::ScaledY(int twips) const {
    return static_cast<int>(std::lround(Px(twips) * scale_.height()));
}

// The smaller ratio is used so that text outgrows neither direction: 8 points with ratios 1.5 and
// 1.25 become 10. The font must have a size in points, because one sized in pixels reports -1
// here.
QFont frmIndex::ScaledFont(QFont design) const {
    design.setPointSizeF(design.pointSizeF() * std::min(scale_.width(), scale_.height()));
    return design;
}

void frmIndex::mousePressEvent(QMouseEvent* event) {
    // Tested before dragging, so a press on the close mark hides the window with any button and
    // starts no move.
    if (close_->geometry().contains(event->pos())) {
        Hide();
        return;
    }
    // The title, pressed with any button, and the window's own area, with the left one, move
    // the window with the mouse.
    if (event->button() != Qt::LeftButton && !title_->geometry().contains(event->pos())) {
        return;
    }
    QWidget* frame = container();
    // A window of its own is moved by the window system, so dragFrom_ stays empty and
    // mouseMoveEvent does nothing for it.
    if (frame->isWindow()) {
        if (windowHandle() != nullptr) {
            windowHandle()->startSystemMove();
        }
        return;
    }
    // Keeps the distance from the frame's position to the mouse. Pressed at 500 with the frame at
    // 300 it is 200, so a mouse at 530 puts the frame at 330. The frame's position may be relative
    // to its parent, as the same offset is taken off again on each move.
    dragFrom_ = event->globalPosition().toPoint() - frame->pos();
}

void frmIndex::mouseMoveEvent(QMouseEvent* event) {
    // A move with no button held ends a drag whose release did not arrive here.
    if (!dragFrom_ || event->buttons() == Qt::NoButton) {
        dragFrom_.reset();
        return;
    }
    container()->move(event->globalPosition().toPoint() - *dragFrom_);
    // It stays whole inside the workspace, below the strips.
    MoveInsideWorkspace();
}

void frmIndex::mouseReleaseEvent(QMouseEvent* event) {
    dragFrom_.reset();
    VbForm::mouseReleaseEvent(event);
}

// The result tells whether there is a menu to offer, not whether it was shown: on the offscreen
// platform the popup is skipped and the answer is still true. The popup does not wait for a
// choice.
bool frmIndex::ShowConfigMenu(const QPoint& at) {
    if (session::IsEdition(Edition::Ulvan)) {
        return false;
    }
    QMenu* config = forms::FormRegistry::Get<frmDummy>().mConfig();
    if (config == nullptr) {
        return false;
    }
    if (QApplication::platformName() != QLatin1String("offscreen")) {
        config->popup(at);
    }
    return true;
}

void frmIndex::CallResponse(notification::IndexItem& row) {
    RandomAddRows(row);
}

// Applies one record to the row of its name. Unlike the configuration window it does not load the
// form for a record; it returns while the table is closed.
void frmIndex::RandomAddRows(notification::IndexItem& row) {
    // The block below names the grid's row number row as well, which hides the parameter, so the
    // record is reached through this pointer.
    notification::IndexItem* item = &row;
    if (!grid_->table().isOpen()) {
        return;
    }
    err::Guard(QStringLiteral("frmIndex.RandomAddRows"), [&] {
        auto& t = grid_->table();
        const QString name = ix::Name(*item);
        const int row = t.findKey(name);
        if (row < 0) {
            return;  // only the chosen indices have rows
        }
        // The user's current row is remembered and restored before updates resume, so a record for
        // another row does not move the selection.
        const grid::MemTable::Bookmark mark = t.bookmark();
        t.beginUpdate();
        t.setRecNo(row);
        t.edit();
        const int decimals = ix::Decimals(name);
        const double value = ix::Value(*item);
        const QString valueText = ix::Grouped(value, decimals);
        // A reference, so the reformatted text goes back into the record itself and whoever reads
        // that record next sees it.
        QString& change = item->IndexNetChangeText;
        change = ix::Grouped(ix::Number(change), decimals);
        // Must be read before Indexval is overwritten below, as it is the old side of the
        // comparison.
        const QString previous = t.fieldByName(QStringLiteral("Indexval")).toString();
        int state = 0;
        const int32_t edition = session::Session().Edition;
        // These two editions colour by the sign of the net change: -12.5 gives 2, down. The others
        // compare with the value shown before, so 100.00 followed by 100.50 gives 1 and the same
        // value again gives 0.
        if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
            const double sign = ix::Number(change);
            state = sign > 0 ? 1 : sign < 0 ? 2 : 0;
        } else if (value > 0) {
            // Both sides are the shown texts, so a move smaller than the shown decimals counts as
            // no change. A value of zero or less skips the comparison and leaves the state at 0.
            state = CheckUpDown(previous, valueText);
        }
        QString code = t.fieldByName(QStringLiteral("COLOR")).toString();
        // SetColourCode returns an empty text for an empty one, so the three digits have to exist
        // before one is replaced.
        if (code.isEmpty()) {
            code = QStringLiteral("000");
        }
        // Position 1 is the digit the draw callback reads: state 2 turns "000" into "200".
        t.setFieldByName(QStringLiteral("COLOR"), SetColourCode(code, 1, state));
        t.setFieldByName(QStringLiteral("Symbol"), name);
        t.setFieldByName(QStringLiteral("Indexval"), valueText);
        t.setFieldByName(QStringLiteral("NetChange"),
                         ix::IsCurrencyPair(name) ? QStringLiteral(" ") : " [ " + change + " ]");
        // The arrow follows the raw net change, not the state. Where the state compares values, a
        // value that has just risen while its net change is still negative shows up colours beside
        // a down arrow.
        const int32_t net = item->raw.NetChange;
        const int image = net > 0 ? 0 : net < 0 ? 1 : 2;
        t.setFieldByName(QStringLiteral("Image"), QString::number(image));
        t.setFieldByName(QStringLiteral("ImageGlyph"), image == 0   ? QStringLiteral("\u25B2")
                                                       : image == 1 ? QStringLiteral("\u25BC")
                                                                    : QString());
        t.post();
        t.gotoBookmark(mark);
        t.endUpdate();
    });
}

// The last list element is the spare one, so three names make two rows and an empty list makes
// none. Shorter value or change lists are allowed, since value(i) gives an empty text past the
// end.
void frmIndex::PopulateGridData(const RowList& rows, bool skipExisting) {
    ensureLoaded();
    auto& t = grid_->table();
    for (qsizetype i = 0; i + 1 < rows.names.size(); ++i) {
        if (skipExisting && t.findKey(rows.names[i]) >= 0) {
            continue;
        }
        t.append();
        t.setFieldByName(QStringLiteral("Symbol"), rows.names[i]);
        t.setFieldByName(QStringLiteral("Indexval"), rows.values.value(i));
        const QString change = rows.changes.value(i);
        if (!change.isEmpty()) {
            t.setFieldByName(QStringLiteral("NetChange"), " [ " + change + " ]");
        }
        // A new row has no arrow and the plain colours until a record for it arrives.
        t.setFieldByName(QStringLiteral("Image"), QStringLiteral("2"));
        t.setFieldByName(QStringLiteral("COLOR"), QStringLiteral("000"));
        t.post();
    }
}

void frmIndex::ClearRows() {
    ensureLoaded();
    grid_->table().close();
    grid_->table().open();
}

void frmIndex::ApplyTheme(const QString& formName, const QString& theme) {
    const files::IniFile& ini = mdlMain::ThemesIni();
    // Settings are found by their place in the section, not by key name, so a key inserted or
    // moved there shifts the settings after it.
    const auto at = [&](int position) {  // 1 = the section's first key
        return ini.readAt(theme, position - 1).value_or(QString());
    };
    // For another form or an empty section the look stays as it is; the shared grid font and the
    // repaint below still follow.
    if (formName == name() && !ini.keys(theme).isEmpty()) {
        // A value out of range takes Reset Default's value of its position.
        const auto reset = [](int position) {
            return QString::fromLatin1(workspace::kResetValues[position - 1]);
        };
        const auto colour = [&](int position) {
            return Bgr(static_cast<uint32_t>(
                workspace::ThemeColourOr(at(position), workspace::ThemeColour(reset(position)),
                                         workspace::ThemeKeyLabel(position))));
        };
        const auto size = [&](int position) {
            return workspace::ThemeSizeOr(at(position), workspace::ThemeSize(reset(position)),
                                          workspace::ThemeKeyLabel(position));
        };
        // Positions 16 to 20 are the cell font's name, bold, italic, underline and size.
        QFont font(at(16));
        font.setBold(workspace::ThemeFlag(at(17)));
        font.setItalic(workspace::ThemeFlag(at(18)));
        font.setUnderline(workspace::ThemeFlag(at(19)));
        // A point size must be above zero, so a smaller one becomes 1 before scaling.
        font.setPointSizeF(std::max<int>(1, size(20)));
        font = ScaledFont(font);
        for (int c = 0; c < grid_->columnCount(); ++c) {
            grid::GridColumn column = grid_->column(c);
            column.font = font;
            column.textColour = colour(21);
            grid_->setColumn(c, column);
        }
        // Positions 21, 22 and 23 are the text colours of the plain, up and down states.
        foreBack_ = colour(21);
        grid::GridAppearance look = grid_->appearance();
        look.background = colour(2);
        // The same colour as the grid's background, so cells in state 0 blend into the empty area.
        back_ = colour(2);
        up_ = colour(8);
        down_ = colour(9);
        QFont header(at(10));
        header.setPointSizeF(std::max<int>(1, size(14)));
        header.setBold(true);
        look.headerFont = ScaledFont(header);
        look.headerText = colour(15);
        grid_->setAppearance(look);
        foreUp_ = colour(22);
        foreDown_ = colour(23);
    }
    // The books take this grid's own font, which no theme changes.
    style::ThemeFonts::setGridFont(CellFont());
    grid_->view()->viewport()->update();
}

// Replaces the up and down colours the theme gave. No row is touched: the repaint is enough,
// because the draw callback reads the members anew.
void frmIndex::ReloadArrowColours() {
    ensureLoaded();
    std::vector<QImage> images;
    QImage upPicture(21, 16, QImage::Format_RGB32);
    QImage downPicture(21, 16, QImage::Format_RGB32);
    Transparent::LoadArrowImages(images, upPicture, downPicture);
    up_ = Bgr(Transparent::UpArrowColor());
    down_ = Bgr(Transparent::DownArrowColor());
    grid_->view()->viewport()->update();
}

// Returns 0 for equal, 1 for higher and 2 for lower. An empty previous text counts as 0, so the
// first positive value of a row comes out as 1.
uint8_t frmIndex::CheckUpDown(const QString& previous, const QString& next) {
    const double before = previous.trimmed().isEmpty() ? 0 : vb::Round(ix::Number(previous), 4);
    const double after = ix::Number(next);
    return after == before ? 0 : after > before ? 1 : 2;
}

// Replaces one digit, counting positions from 1, and writes 0 for a state other than 1 or 2. From
// "000", position 2 with state 1 gives "010" and position 3 with state 2 gives "002"; position 4
// lies outside and gives an empty text.
QString frmIndex::SetColourCode(const QString& text, int position, int state) {
    const QString digit = state == 1   ? QStringLiteral("1")
                          : state == 2 ? QStringLiteral("2")
                                       : QStringLiteral("0");
    const auto length = text.size();
    if (position > 1 && position < length) {
        QString out = text;
        out[position - 1] = digit.at(0);
        return out;
    }
    if (position == 1 && length >= 1) {
        return digit + text.mid(1);
    }
    if (position == length && length > 0) {
        return text.left(length - 1) + digit;
    }
    return {};
}

// The digits are those SetColourCode writes. Another character, or the null one of an empty COLOR,
// gives black.
QColor frmIndex::StateBackColour(QChar state) const {
    return state == u'0' ? back_ : state == u'1' ? up_ : state == u'2' ? down_ : QColor(Qt::black);
}

QColor frmIndex::StateFontColour(QChar state) const {
    return state == u'0'   ? foreBack_
           : state == u'1' ? foreUp_
           : state == u'2' ? foreDown_
                           : QColor(Qt::black);
}
