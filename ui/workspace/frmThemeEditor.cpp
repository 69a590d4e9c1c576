/*
 * Edits the colour and font themes of the themes file beside a sample grid that shows them. A
 * theme is a list of 23 values known by position: kHolders says which control holds each, and
 * loading and saving both walk that table. The buttons, labels and two font sizes are the working
 * copy, which RefreshPreview draws; the file changes on save, reset or delete. adding_ and
 * editing_ mark an unsaved theme, and Loaded silences the list's click handling while code fills
 * it. OpenFor runs the editor modally for a watch, and ApplySelectedTheme reaches that watch again
 * through InvokedForm.
 */
#include "workspace/frmThemeEditor.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <cmath>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/RowFit.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "market/frmIndex.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainChecks.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainWindows.h"
#include "watch/frmMW.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"
#include "workspace/Themes.h"
#include "workspace/cInifile.h"

namespace {

// The watch's theme-editor command is reached by name from the watch's key map and menu.

// Drawn alone, before any log-on, the editor reads the installation's themes file.
}  // namespace

namespace pelkui_workspace {

// Registers the procedure by which a watch opens the editor, and a sample for drawing the window
// by itself. The procedure expects the watch's window id as its first argument; without one, or
// when no window has that id, it does nothing.
void RegisterFrmThemeEditor() {
    modules::RegisterWindow<frmThemeEditor>(QStringLiteral("frmThemeEditor"))
        .procedure(QString::fromLatin1(modules::kThemeEditorProcedure),
                   mdlMainGenericCode::Procedures::Procedure([](const QVariantList& args) {
                       forms::FormBase* watch =
                           args.isEmpty() ? nullptr
                                          : forms::FormRegistry::FromWindowId(args[0].toInt());
                       if (watch != nullptr) {
                           frmThemeEditor::OpenFor(*watch);
                       }
                       return QVariant();
                   }));
    forms::FormRegistry::RegisterSample(QStringLiteral("frmThemeEditor"), []() -> forms::FormBase* {
        // The preparation is skipped when the themes file already has a path, so a running session
        // keeps its own files. The config folder is filled in before InitIniFiles is called, and
        // an error there is reported while the sample window is still returned.
        if (mdlMain::ThemesIni().path().isEmpty()) {
            if (session::Session().ConfigFolder.isEmpty()) {
                startup::ReadRegistryPaths();
            }
            err::CatchAndReport(QStringLiteral("frmThemeEditor.Sample"),
                                [] { mdlMain::InitIniFiles(); });
        }
        return &forms::FormRegistry::Get<frmThemeEditor>();
    });
}

}  // namespace pelkui_workspace

namespace {

using forms::Twips::Place;

using Colour = frmThemeEditor::Colour;
using Label = frmThemeEditor::Label;

// Being constexpr, it can size the arrays below as well as index them.
template <typename E>
constexpr size_t Index(E e) {
    return static_cast<size_t>(e);
}

// The controls' names, by Colour and by Label.
constexpr const char* kColourNames[Index(Colour::Count)] = {
    "cmdGHC", "cmdGBC", "cmdGLC",  "cmdGHLC", "cmdGHTC", "cmdGFCC", "cmdGFCTC",
    "cmdUTC", "cmdDTC", "cmdUTFC", "cmdDTFC", "cmdHFC",  "cmdGFC"};
// Mind the names: lFont, lBold, lItalic and lUnderline belong to the header font, and the LH ones
// to the grid font. For the sizes it is the other way round, lHSize being the header's and lGSize
// the grid's.
constexpr const char* kLabelNames[Index(Label::Count)] = {
    "lFont",  "lBold",  "lItalic",  "lUnderline",  "lHSize",
    "LHFont", "LHBold", "LHItalic", "LHUnderline", "lGSize"};

// The colour frame's buttons, top to bottom.
struct ColourSlot {
    Colour button;
    const char* caption;
};
// This is the order on the screen, not the order in the file, which kHolders gives. HFC and GFC
// are missing because their buttons stand in the two font frames.
constexpr ColourSlot kFrameColours[] = {
    {Colour::GHC, "Grid Header Back Color"},
    {Colour::GBC, "Grid Back Color"},
    {Colour::GLC, "Grid Line Color"},
    {Colour::GHLC, "Grid Highlight Color"},
    {Colour::GHTC, "Grid Highlight Text Color"},
    {Colour::GFCC, "Grid First Column Color"},
    {Colour::GFCTC, "Grid First Column Text Color"},
    {Colour::UTC, "Up Trend Color"},
    {Colour::DTC, "Down Trend Color"},
    {Colour::UTFC, "Up Trend ForeColor"},
    {Colour::DTFC, "Down Trend ForeColor"},
};

// What holds each of the 23 positions of a theme: a colour button, a label, or a font size.
struct Holder {
    // The kind decides which other member counts: colour for ColourButton, label for FontLabel,
    // and neither for the two sizes, whose values are kept in headerFontSize_ and gridFontSize_.
    enum Kind { ColourButton, FontLabel, HeaderSize, GridSize } kind;
    Colour colour = Colour::Count;
    Label label = Label::Count;
};
constexpr Holder C(Colour c) {
    return {Holder::ColourButton, c, Label::Count};
}
constexpr Holder L(Label l) {
    return {Holder::FontLabel, Colour::Count, l};
}
// Index 0 is the theme's first value; the header size is at index 13 and the grid size at 19. The
// order is part of the file's format, and it must stay in step with kThemeKeys and kResetValues,
// which are used with the same index. Moving an entry would load existing themes into the wrong
// controls.
constexpr Holder kHolders[23] = {
    C(Colour::GHC),       C(Colour::GBC),       C(Colour::GLC),        C(Colour::GHLC),
    C(Colour::GHTC),      C(Colour::GFCC),      C(Colour::GFCTC),      C(Colour::UTC),
    C(Colour::DTC),       L(Label::lFont),      L(Label::lBold),       L(Label::lItalic),
    L(Label::lUnderline), {Holder::HeaderSize}, C(Colour::HFC),        L(Label::LHFont),
    L(Label::LHBold),     L(Label::LHItalic),   L(Label::LHUnderline), {Holder::GridSize},
    C(Colour::GFC),       C(Colour::UTFC),      C(Colour::DTFC)};

// The cells follow the order of the preview's columns, and an empty string leaves its field unset.
// The order of the rows matters too, since the preview's drawing picks rows 2, 4 and 7 by number.
struct SampleRow {
    const char* cells[6];
};
constexpr SampleRow kSamples[] = {
    {{"DEMOA", "2650", "50", "", "", "124"}},
    {{"DEMOA", "2650", "50", "2655", "15", "2655"}},
    {{"DEMOB", "110", "15", "112", "18", "112"}},
    {{"DEMOC", "665", "18", "666", "50", "666"}},
    {{"DEMOD", "645", "100", "649", "120", "649"}},
    {{"DEMOE", "1810", "20", "1813", "08", "1810"}},
    {{"DEMOF", "1750", "120", "1751", "18", "1750"}},
    {{"DEMOG", "157", "123", "159", "50", "159"}},
    {{"DEMOH", "990", "08", "992", "50", "992"}},
    {{"DEMOI", "1100", "410", "1103.50", "18", "234"}},
    {{"DEMOJ", "400", "50", "404", "15", "404"}},
    {{"DEMOE", "1100", "410", "1103.50", "18", "234"}},
    {{"DEMOK", "100", "450", "104.50", "17", "224"}},
    {{"DEMOL", "130", "489", "203", "168", "345"}},
};

// Reads a bold, italic or underline label without raising an error. Both an empty text and one
// that ThemeFlag cannot convert give the caller's default.
bool FlagText(const QString& caption, bool whenEmpty) {
    if (caption.isEmpty()) {
        return whenEmpty;
    }
    try {
        return workspace::ThemeFlag(caption);
    } catch (...) {
        return whenEmpty;
    }
}

// A text that is no colour counts as 0, which is black, so that one bad value does not stop the
// rest of a theme from loading.
int32_t ColourNumber(const QString& text) {
    try {
        return workspace::ThemeColour(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Creates the controls, gives them the default theme's values and draws the preview once. The
// controls must all exist before the last block runs, because colour() and label() dereference
// their stored pointers without a check.
frmThemeEditor::frmThemeEditor() : VbForm(QStringLiteral("frmThemeEditor")) {
    setCaption(QStringLiteral("Pelk - Theme Editor"));
    // A framed window of the workspace: its caption and close box show with or without a
    // window manager.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    setKeyPreview(true);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(forms::Twips::toPx(9300), forms::Twips::toPx(6735));

    auto* frame3 = new QGroupBox(QStringLiteral("Themes"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    Place(frame3, 60, 0, 3105, 1575);
    list_ = new QListWidget(frame3);
    list_->setObjectName(QStringLiteral("lstThemes"));
    Place(list_, 90, 270, 2925, 690);
    // This signal also fires when code changes the row, which is why lstThemes_Click tests Loaded
    // first.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { lstThemes_Click(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { lstThemes_DblClick(); });
    onGotFocus(list_, [this] { lstThemes_Click(); });
    const std::tuple<const char*, const char*, void (frmThemeEditor::*)()> themeButtons[] = {
        {"Command4", "A&dd", &frmThemeEditor::Command4_Click},
        {"Command5", "&Edit", &frmThemeEditor::Command5_Click},
        {"Command6", "&Delete", &frmThemeEditor::Command6_Click},
    };
    int x = 90;
    for (const auto& [name, text, handler] : themeButtons) {
        auto* b = new QPushButton(QString::fromLatin1(text), frame3);
        b->setObjectName(QString::fromLatin1(name));
        Place(b, x, 1080, 975, 375);
        connect(b, &QPushButton::clicked, this, handler);
        x += 1000;
    }
    frame3_ = frame3;

    frame1_ = new QGroupBox(QStringLiteral("Theme: Not Found"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    Place(frame1_, 60, 1620, 3105, 5055);
    int y = 300;
    // Each row is 435 below the one before. The eleventh starts at 300 + 10 * 435 = 4650 and ends
    // at 5025, just inside the frame's height of 5055, so a further colour needs a taller frame.
    for (const ColourSlot& slot : kFrameColours) {
        auto* l = new QLabel(QString::fromLatin1(slot.caption), frame1_);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Place(l, 60, y, 2280, 375);
        addColourButton(frame1_, slot.button, 2400, y);
        y += 435;
    }

    auto* frame4 = new QGroupBox(QStringLiteral("Preview"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    Place(frame4, 3195, 0, 6075, 6675);
    auto* picture = new QWidget(frame4);
    picture->setObjectName(QStringLiteral("Picture1"));
    Place(picture, 90, 240, 5910, 4080);
    preview_ = new grid::DataGrid(picture);
    preview_->setObjectName(QStringLiteral("grdPreview"));
    preview_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
    Place(preview_, 0, 0, 5910, 3795);
    note_ = new QLabel(
        QStringLiteral("* Data shown above are arbitrary and for preview purpose only."), picture);
    Place(note_, 0, 3825, 5910, 255);
    // Escape is handled here for the case where the grid's own view has the keyboard.
    onKeyPress(preview_->view(), [this](int16_t& key) {
        if (key == 27) {
            cmdCancel_Click();
        }
    });

    // Builds one of the two font frames. They differ in the labels they fill, in the colour button
    // and in the handler of "Configure...", which the caller passes in.
    const auto fontFrame = [&](const char* name, const char* caption, int left,
                               const FontLabels& values, Colour colourButton, const char* configure,
                               void (frmThemeEditor::*handler)()) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), frame4);
        f->setObjectName(QString::fromLatin1(name));
        Place(f, left, 4380, 2955, 1605);
        // Creates a value label and enters it in labels_ in one step, so that label() can find it
        // afterwards.
        const auto value = [&](Label which) {
            auto* v = new QLabel(f);
            v->setObjectName(QString::fromLatin1(kLabelNames[Index(which)]));
            labels_[Index(which)] = v;
            return v;
        };
        const std::pair<const char*, Label> rows[] = {{"Font:", values.family},
                                                      {"Bold:", values.bold},
                                                      {"Italic:", values.italic},
                                                      {"Underline:", values.underline}};
        // The four rows end above the colour button and "Configure...".
        int i = 0;
        // The rows are 240 high: the last starts at 240 + 3 * 240 = 960 and ends at 1200, where
        // the colour button begins.
        for (const auto& [text, which] : rows) {
            auto* l = new QLabel(QString::fromLatin1(text), f);
            Place(l, 120, 240 + i * 240, 900, 240);
            Place(value(which), 1050, 240 + i * 240, 1800, 240);
            ++i;
        }
        auto* sizeCaption = new QLabel(QStringLiteral("Size:"), f);
        Place(sizeCaption, 120, 1260, 450, 255);
        Place(value(values.size), 570, 1260, 400, 255);
        auto* colourCaption = new QLabel(QStringLiteral("Color:"), f);
        Place(colourCaption, 980, 1260, 500, 255);
        addColourButton(f, colourButton, 1440, 1200, 450);
        auto* b = new QPushButton(QStringLiteral("Configure..."), f);
        b->setObjectName(QString::fromLatin1(configure));
        Place(b, 1935, 1200, 945, 345);
        connect(b, &QPushButton::clicked, this, handler);
        return f;
    };
    frame2_ = fontFrame("Frame2", "Header Font Settings", 90, kHeaderFont, Colour::HFC, "cmdFont",
                        &frmThemeEditor::cmdFont_Click);
    frame5_ = fontFrame("Frame5", "Grid Font Settings", 3045, kGridFont, Colour::GFC, "cmdHFont",
                        &frmThemeEditor::cmdHFont_Click);

    // Each entry carries the address of the member that is to receive its button. SetEditState and
    // SetViewState use those members, so they may be called only after this loop.
    const std::tuple<QPushButton**, const char*, const char*, void (frmThemeEditor::*)()>
        buttons[] = {
            {&command1_, "Command1", "&Reset Default", &frmThemeEditor::Command1_Click},
            {&cmdApply_, "cmdApply", "&Apply Now", &frmThemeEditor::cmdApply_Click},
            {&cmdSave_, "cmdSave", "&Save", &frmThemeEditor::cmdSave_Click},
            {&cmdReset_, "cmdReset", "&Cancel", &frmThemeEditor::cmdReset_Click},
            {&cmdCancel_, "cmdCancel", "C&lose", &frmThemeEditor::cmdCancel_Click},
        };
    x = 90;
    for (const auto& [member, name, text, handler] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(text), frame4);
        b->setObjectName(QString::fromLatin1(name));
        // The longer caption gets a wider button. With a gap of 60 the buttons start at 90, 1500,
        // 2640, 3780 and 4920, and the last ends at 6000 within the frame's 6075.
        const int width = member == &command1_ ? 1350 : 1080;
        Place(b, x, 6120, width, 375);
        connect(b, &QPushButton::clicked, this, handler);
        *member = b;
        x += width + 60;
    }

    struct PreviewColumn {
        const char* title;
        int width;
        Qt::Alignment align;
        int decimals;
        grid::FieldKind kind;
    };
    constexpr PreviewColumn kColumns[] = {
        {"Symbol", 120, Qt::AlignLeft, 0, grid::FieldKind::Text},
        {"Buy Price", 65, Qt::AlignRight, 2, grid::FieldKind::Double},
        {"Buy Qty", 50, Qt::AlignRight, 0, grid::FieldKind::Double},
        {"Sell Price", 65, Qt::AlignRight, 2, grid::FieldKind::Double},
        {"Sell Qty", 50, Qt::AlignRight, 0, grid::FieldKind::Double},
        {"LTP", 65, Qt::AlignRight, 2, grid::FieldKind::Double},
    };
    for (const PreviewColumn& c : kColumns) {
        grid::GridColumn column;
        // One text serves as column name, caption and field name. Fields are added in the same
        // order as columns, and SetPreviewData counts on this when it turns a cell's index into a
        // field name.
        column.name = column.caption = column.fieldName = QString::fromLatin1(c.title);
        column.width = c.width;
        column.alignment = c.align | Qt::AlignVCenter;
        column.headerAlignment = Qt::AlignCenter;
        column.decimalPlaces = c.decimals;
        column.disableSorting = true;
        column.disableDragging = true;
        preview_->addColumn(column);
        preview_->table().addField(column.fieldName, c.kind,
                                   c.kind == grid::FieldKind::Text ? 50 : 0);
    }
    preview_->table().open();
    // Chooses a cell's colours in order of precedence: trend cells, then the highlighted row, then
    // the first column, then the rest. In row 2, for example, columns 1 and 3 are up and 2 and 4
    // down, while column 0 gets the first column's colours. The colours are looked up at drawing
    // time, so a change shows at the next repaint.
    preview_->setCustomDraw([this](int row, int column, bool, bool, grid::CellStyle& style) {
        const bool up = (row == 2 && (column == 1 || column == 3)) ||
                        (row == 7 && (column == 3 || column == 4));
        const bool down = (row == 2 && (column == 2 || column == 4)) ||
                          (row == 7 && (column == 1 || column == 2));
        const auto bgr = [this](Colour c) { return style::BgrColor(ColourOf(c)); };
        if (up) {
            style.background = bgr(Colour::UTC);
            style.textColour = bgr(Colour::UTFC);
        } else if (down) {
            style.background = bgr(Colour::DTC);
            style.textColour = bgr(Colour::DTFC);
        } else if (row == 4) {
            return;  // the highlight colours
        } else if (column == 0) {
            style.background = bgr(Colour::GFCC);
            style.textColour = bgr(Colour::GFCTC);
        } else {
            style.textColour = bgr(Colour::GFC);
        }
    });
    // Starting values before a theme is loaded: the default theme's.
    for (int p = 0; p < 23; ++p) {
        const Holder& holder = kHolders[p];
        const QString value = QString::fromLatin1(workspace::kResetValues[p]);
        if (holder.kind == Holder::ColourButton) {
            SetColourOf(holder.colour, ColourNumber(value));
        } else if (holder.kind == Holder::FontLabel) {
            label(holder.label).setText(value);
        }
    }
    // The loop above passes over the two size positions, so their labels get a starting text here.
    label(Label::lHSize).setText(QStringLiteral("8"));
    label(Label::lGSize).setText(QStringLiteral("8"));
    SetViewState();
    RefreshPreview();
}

// The preview shows its six columns whole in the fonts of the theme it opens with: the window
// grows by what their captions widened them, beside the vertical scroll bar.
void frmThemeEditor::fitPreviewWidth() {
    QTableView* view = preview_->view();
    // The width needed is that of all columns, the view's frame on both sides and the scroll bar.
    // With columns of 415, a frame of 1 and a bar of 16 it is 433, so a preview 394 wide has to
    // grow by 39.
    const int needed = view->horizontalHeader()->length() + 2 * view->frameWidth() +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int extra = needed - preview_->width();
    // The window is only ever widened here; a preview with room to spare keeps its width.
    if (extra <= 0) {
        return;
    }
    QWidget* picture = preview_->parentWidget();
    // The grid, its note, the picture and the frame around it all grow by the same amount, and the
    // window after them. Were one left out, it would cut off what lies inside it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{preview_, note_, picture, picture->parentWidget()}) {
        w->resize(w->width() + extra, w->height());
    }
    setFixedSize(width() + extra, height());
}

// Creates a colour button and connects it to PickColour for its own Colour.
QPushButton* frmThemeEditor::addColourButton(QWidget* parent, Colour which, int x, int y,
                                             int width) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(kColourNames[Index(which)]));
    Place(b, x, y, width, 375);
    connect(b, &QPushButton::clicked, this, [this, which] { PickColour(which); });
    // The pointer must be stored before SetColourOf is called, as that method finds the button
    // through colour().
    colours_[Index(which)] = b;
    SetColourOf(which, 0);
    return b;
}

QPushButton& frmThemeEditor::colour(Colour button) const {
    return *colours_[Index(button)];
}

int32_t frmThemeEditor::ColourOf(Colour button) const {
    return colourValues_[Index(button)];
}

// Keeps the number and the button's look together, so colours should be changed through here. The
// number is what gets saved and applied; the style sheet merely shows it. Red is in the lowest
// byte: 255 is red and becomes "#ff0000" in the style sheet.
void frmThemeEditor::SetColourOf(Colour button, int32_t value) {
    QPushButton& b = colour(button);
    colourValues_[Index(button)] = value;
    b.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px "
                                   "solid #808080; }")
                        .arg(style::BgrColor(value).name()));
}

QLabel& frmThemeEditor::label(Label name) const {
    return *labels_[Index(name)];
}

QString frmThemeEditor::LabelText(Label name) const {
    return label(name).text();
}

QString frmThemeEditor::FrameCaption() const {
    return frame1_->title();
}

// Gives an empty text when no entry is current, so callers need no null check but may get an empty
// theme name.
QString frmThemeEditor::selected() const {
    const QListWidgetItem* item = list_->currentItem();
    return item != nullptr ? item->text() : QString();
}

// Makes sure that the click handling runs whichever row is asked for: the list sends no change
// signal when the row is already the current one.
void frmThemeEditor::select(int row) {
    if (list_->currentRow() == row) {
        lstThemes_Click();  // setting the same entry again runs the click handling too
    } else {
        list_->setCurrentRow(row);
    }
}

// OpenFor has usually filled the list by now, and it is then left alone so that the watch's theme
// stays selected. The width is fitted last because it depends on the fonts that RefreshPreview
// sets.
void frmThemeEditor::Load() {
    forms::ScaleFormToScreen(*this);
    forms::ClearFrameLines(*this);
    if (list_->count() == 0) {
        InitTheme();
    }
    // The preview's rows take the theme's font again, as a watch does, not the scaled one.
    RefreshPreview();
    fitPreviewWidth();
}

// Fills the list from the file, selects the theme of the watch and leaves the editor in its
// viewing state. ensureLoaded comes first, since Load may itself call this method; the list is
// cleared and filled anew afterwards.
void frmThemeEditor::InitTheme() {
    ensureLoaded();
    workspace::cInifile& ini = workspace::iniThemes();
    QStringList sections;
    int32_t count = 0;
    ini.EnumerateAllSections(sections, count);
    const bool loaded = Loaded;
    // With Loaded off, the row changes caused by clearing and filling do not each load a theme.
    // The values are loaded once, after the right row has been found.
    Loaded = false;
    list_->clear();
    for (const QString& section : sections) {
        if (workspace::IsThemeSection(section)) {
            list_->addItem(section);
        }
    }
    if (list_->count() > 0) {
        // The first theme is the fallback: it stays selected when MWTheme is empty or names no
        // listed theme. The comparison is exact, including case.
        list_->setCurrentRow(0);
        for (int i = 0; i < list_->count(); ++i) {
            if (list_->item(i)->text() == MWTheme) {
                list_->setCurrentRow(i);
                break;
            }
        }
    }
    Loaded = loaded;
    LoadThemeValues();
    RefreshPreview();
    SetViewState();
    adding_ = editing_ = false;
    Loaded = true;
}

// Reads the selected section by position: the file's key order decides where a value goes, and the
// key names are used just to fetch it. A section with fewer than 23 keys leaves the remaining
// controls as they were; one with 21, for example, does not touch UTFC and DTFC.
void frmThemeEditor::LoadThemeValues() {
    workspace::cInifile& ini = workspace::iniThemes();
    ini.Section = selected();
    QStringList keys;
    int32_t count = 0;
    ini.EnumerateCurrentSection(keys, count);
    // A theme just added has no section yet, so the values of the theme shown before it stay in
    // the controls as its starting point.
    if (count == 0) {
        return;
    }
    for (int p = 0; p < 23 && p < count; ++p) {
        ini.Key = keys[p];
        const QString value = ini.Value();
        const Holder& holder = kHolders[p];
        if (holder.kind == Holder::HeaderSize || holder.kind == Holder::GridSize) {
            const bool header = holder.kind == Holder::HeaderSize;
            // The 0 remains if the conversion fails. The label then shows 0, while the preview and
            // the applying code use 8 in its place.
            int16_t size = 0;
            // A size the file holds that is no number reads 0, as the editor always showed it.
            err::GuardSilent(QStringLiteral("frmThemeEditor.LoadThemeValues"),
                             [&] { size = workspace::ThemeSize(value); });
            (header ? headerFontSize_ : gridFontSize_) = size;
            label(header ? Label::lHSize : Label::lGSize).setText(QString::number(size));
        } else if (holder.kind == Holder::ColourButton) {
            SetColourOf(holder.colour, ColourNumber(value));
        } else {
            label(holder.label).setText(value);
        }
    }
}

// Appends the sample rows without removing earlier ones, so RefreshPreview clears the table first.
// The guard holds the table's updates until the method ends.
void frmThemeEditor::SetPreviewData() {
    grid::MemTable& table = preview_->table();
    const grid::MemTable::UpdateGuard hold(table);
    for (const SampleRow& row : kSamples) {
        table.append();
        for (int c = 0; c < 6; ++c) {
            // Empty cells are skipped instead of being set as text, because all columns but the
            // first are numeric. The first sample row has two of them.
            if (row.cells[c][0] != '\0') {
                table.setFieldByName(table.field(c).name, QString::fromLatin1(row.cells[c]));
            }
        }
        table.post();
    }
}

// Redraws the sample from the controls, not from the file, so unsaved changes are visible. It has
// to be called after each change to a colour, font or size.
void frmThemeEditor::RefreshPreview() {
    grid::GridAppearance a = preview_->appearance();
    a.headerBackground = style::BgrColor(ColourOf(Colour::GHC));
    a.background = style::BgrColor(ColourOf(Colour::GBC));
    a.gridLineColour = style::BgrColor(ColourOf(Colour::GLC));
    a.headerText = style::BgrColor(ColourOf(Colour::HFC));
    a.selectedBackground = style::BgrColor(ColourOf(Colour::GHLC));
    a.selectedText = style::BgrColor(ColourOf(Colour::GHTC));
    // Integer arithmetic, with a size of 0 counted as 8: 8 * 96 / 45 is 17, plus 2 gives a row of
    // 19. The lower limit takes effect for small fonts: size 6 would give 12 + 2 = 14 and gets 16.
    a.rowHeight = std::max(16, (gridFontSize_ == 0 ? 8 : gridFontSize_) * 96 / 45 + 2);
    QPalette palette = preview_->palette();
    palette.setColor(QPalette::Text, style::BgrColor(ColourOf(Colour::GFC)));
    preview_->setPalette(palette);
    preview_->setColumnsFont(fontOf(kGridFont, true, gridFontSize_));
    a.headerFont = fontOf(kHeaderFont, true, headerFontSize_);
    preview_->setAppearance(a);
    preview_->table().clearRows();
    SetPreviewData();
    // The rows have just been replaced, so the focus is set again. It has to be row 4, the one
    // that the custom drawing leaves in the highlight colours.
    preview_->setFocusedRow(4);
    preview_->view()->viewport()->update();
}

// Disables the theme list's frame, so that the selection cannot be moved by the user while a theme
// is being changed, and leaves Save and Cancel as the ways to finish. Here cmdReset_ is the button
// labelled Cancel and cmdCancel_ the one labelled Close.
void frmThemeEditor::SetEditState() {
    frame3_->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{frame1_, frame2_, frame5_, cmdSave_, cmdReset_}) {
        w->setEnabled(true);
    }
    for (QWidget* w : {command1_, cmdCancel_, cmdApply_}) {
        w->setEnabled(false);
    }
}

// The counterpart of SetEditState. It does not touch adding_ and editing_, which the callers clear
// themselves.
void frmThemeEditor::SetViewState() {
    for (QWidget* w : std::initializer_list<QWidget*>{frame3_, cmdCancel_, cmdApply_}) {
        w->setEnabled(true);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{frame1_, frame2_, frame5_, cmdSave_, cmdReset_}) {
        w->setEnabled(false);
    }
    // The reset values belong to the default theme, so the button is enabled for that theme alone.
    command1_->setEnabled(selected().compare(workspace::kDefaultTheme, Qt::CaseInsensitive) == 0);
}

// Runs on a change of row, when the list gets the keyboard and when select() asks for the current
// row again. Each time the values are read from the file, replacing what the controls held.
void frmThemeEditor::lstThemes_Click() {
    if (!Loaded) {
        return;
    }
    const bool isDefault = selected().compare(workspace::kDefaultTheme, Qt::CaseInsensitive) == 0;
    command1_->setEnabled(isDefault && !adding_ && !editing_);
    frame1_->setTitle(QStringLiteral("Theme: ") + selected());
    LoadThemeValues();
    RefreshPreview();
}

// The click that precedes a double click has already made the theme current and loaded it, so the
// values applied are those of the entry under the mouse.
void frmThemeEditor::lstThemes_DblClick() {
    ApplySelectedTheme();
    close();
}

// Gives the selected theme to the watch the editor was opened for, and its header font to mdlMain.
// The colours and fonts sent to the quote grid come from the controls, while the calls that take
// the theme's name are left to look it up.
void frmThemeEditor::ApplySelectedTheme() {
    auto* watch = dynamic_cast<forms::FormBase*>(InvokedForm.data());
    appliedTheme_ = selected();
    if (watch != nullptr) {
        QString caption = watch->Caption();
        const qsizetype open = caption.indexOf(QLatin1Char('['));
        const qsizetype shut = open >= 0 ? caption.indexOf(QLatin1Char(']'), open) : -1;
        // Exchanges the theme name between the brackets: "Watch 1 [DARK]" becomes "Watch 1
        // [BLUE]", with 4 characters replaced from position 9. A caption without a closed pair of
        // brackets stays as it is.
        if (shut > open) {
            caption.replace(open + 1, shut - open - 1, appliedTheme_);
            watch->setCaption(caption);
        }
        if (watch->name() == QLatin1String("frmMW")) {
            workspace::ApplyMWColumnColours(*watch, appliedTheme_);
            workspace::ApplyMWFieldGridColours(*watch, appliedTheme_);
            if (auto* mw = dynamic_cast<frmMW*>(watch)) {
                controls::IQuoteGrid& g = mw->grdMW();
                // The preview's look over the quote grid; the trend colours stay the theme's.
                const auto c = [this](Colour b) {
                    return static_cast<controls::OleColor>(ColourOf(b));
                };
                // The LH label is the grid's font and the plain one the header's. SetGridSettings
                // takes the grid's first, so exchanging the two here would swap the fonts on the
                // watch.
                const QString gridFont = LabelText(Label::LHFont);
                const QString headerFont = LabelText(Label::lFont);
                g.put_Color(c(Colour::GBC));
                g.SetGridSettings(c(Colour::GBC), c(Colour::GLC), c(Colour::GHLC), c(Colour::GHTC),
                                  c(Colour::GFCC), c(Colour::GFCTC),
                                  gridFont.isEmpty() ? QStringLiteral("Arial") : gridFont,
                                  c(Colour::GFC), gridFontSize_ == 0 ? 8 : gridFontSize_,
                                  headerFont.isEmpty() ? QStringLiteral("Arial") : headerFont,
                                  c(Colour::HFC), headerFontSize_ == 0 ? 8 : headerFontSize_,
                                  c(Colour::GHC));
                for (const char* col : {"Symbol", "D"}) {
                    g.SetColumnBackColor(QString::fromLatin1(col), c(Colour::GFCC));
                }
                for (const char* col : {"Symbol", "D"}) {
                    g.SetColumnFontColor(QString::fromLatin1(col), c(Colour::GFCTC), true);
                }
                mw->ApplyQuickDepthTheme(appliedTheme_);
                mw->mniSaveScrip_Click();
            }
        }
    }
    // This part stands outside the test for a watch, so it runs even when the window that opened
    // the editor is gone.
    const QString headerFont = LabelText(Label::lFont);
    mdlMain::ApplyToGrid(headerFont.isEmpty() ? QStringLiteral("Arial") : headerFont,
                         QString::number(headerFontSize_ == 0 ? 8 : headerFontSize_));
}

// The choice goes into the button and the preview; the file is not written until Save. A cancelled
// dialog leaves the colour unchanged.
void frmThemeEditor::PickColour(Colour button) {
    const QColor start = style::BgrColor(ColourOf(button));
    const std::optional<QColor> chosen = prompt::Prompt().pickColour(start);
    if (chosen) {
        SetColourOf(button, style::ToBgr(*chosen));
    }
    RefreshPreview();
}

// Turns a set of labels into a font and fills the gaps: Arial for an empty family and 8 for a size
// of 0. The caller decides what an empty bold label means, whereas empty italic and underline
// labels mean off.
QFont frmThemeEditor::fontOf(const FontLabels& labels, bool boldWhenEmpty, int16_t size) const {
    const QString family = LabelText(labels.family);
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setBold(FlagText(LabelText(labels.bold), boldWhenEmpty));
    font.setItalic(FlagText(LabelText(labels.italic), false));
    font.setUnderline(FlagText(LabelText(labels.underline), false));
    font.setPointSizeF(size == 0 ? 8 : size);
    return font;
}

// The font dialog offers no colour of its own here: the frame's colour button keeps it.
void frmThemeEditor::fontPicker(const FontLabels& labels, int16_t& size) {
    // An empty bold label counts as not bold here, although the preview draws it bold.
    const QFont start = fontOf(labels, false, size);
    // A cancelled dialog hands back its starting values.
    const QFont font = prompt::Prompt().pickFont(start).value_or(start);
    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    // The labels are rewritten after a cancelled dialog too, so one that was empty is then filled
    // with the value the font started with, such as Arial.
    label(labels.family).setText(font.family());
    label(labels.bold).setText(flag(font.bold()));
    label(labels.italic).setText(flag(font.italic()));
    label(labels.underline).setText(flag(font.underline()));
    // size refers to headerFontSize_ or gridFontSize_, so this changes the value that is saved.
    // Fractions are rounded, with halves going to the even number in the default rounding mode:
    // 8.5 becomes 8 and 9.5 becomes 10.
    size = static_cast<int16_t>(std::nearbyint(font.pointSizeF()));
    label(labels.size).setText(QString::number(size));
    RefreshPreview();
}

void frmThemeEditor::cmdFont_Click() {
    fontPicker(kHeaderFont, headerFontSize_);
}

// In spite of its name, this is the grid font's button; cmdFont_Click serves the header font.
void frmThemeEditor::cmdHFont_Click() {
    fontPicker(kGridFont, gridFontSize_);
}

// Asks for a name and starts a new theme in the editing state. The theme exists just as a list
// entry until cmdSave_Click writes it, and cmdReset_Click takes the entry out again.
void frmThemeEditor::Command4_Click() {
    if (list_->count() >= 3) {
        prompt::MsgBox(QStringLiteral("Maximum allowable no. of themes exist. Can't create new "
                                      "theme."),
                       prompt::vbCritical, QStringLiteral("Unable to create new theme"));
        return;
    }
    // Only a duplicate name leads to another question. A cancelled or blank answer, a name that is
    // too long and one with invalid characters all end the adding.
    while (true) {
        const std::optional<QString> answer = prompt::Prompt().stockInput(
            QStringLiteral("Enter theme name."), QStringLiteral("New Theme Name"), {});
        const QString name = answer.value_or(QString()).toUpper();
        if (name.trimmed().isEmpty()) {
            return;
        }
        if (name.size() > 10) {
            prompt::MsgBox(QStringLiteral("Type a Theme Name(less than 10 characters) to create."),
                           prompt::vbInformation, QStringLiteral("Add New Theme"));
            return;
        }
        if (mdlMainGenericCode::ContainsInvalidChar(name, true, true)) {
            prompt::MsgBox(QStringLiteral("Invalid file name...!"), prompt::vbExclamation);
            return;
        }
        bool duplicate = false;
        for (int i = 0; i < list_->count() && !duplicate; ++i) {
            duplicate = list_->item(i)->text() == name.trimmed();
        }
        if (duplicate) {
            prompt::MsgBox(QStringLiteral("Theme Name '") + name +
                               QStringLiteral("' already exists. Try again."),
                           prompt::vbCritical, QStringLiteral("Invalid theme name"));
            continue;
        }
        // Set before the entry is selected, because the click handling that select() triggers
        // reads it to keep Reset Default disabled.
        adding_ = true;
        list_->addItem(name);
        select(list_->count() - 1);
        SetEditState();
        colour(Colour::GHC).setFocus();
        return;
    }
}

void frmThemeEditor::Command5_Click() {
    editing_ = true;
    SetEditState();
    colour(Colour::GHC).setFocus();
}

// Writes all 23 values of the theme, changed or not. Without a theme being added or edited it does
// nothing.
void frmThemeEditor::cmdSave_Click() {
    if (!adding_ && !editing_) {
        return;
    }
    const QString theme = selected();
    workspace::cInifile& ini = workspace::iniThemes();
    // The ini object remembers section and key between calls, so both must be set before setValue.
    // Other methods use the same object, hence the section is set afresh in each.
    ini.Section = theme;
    for (int p = 0; p < 23; ++p) {
        const Holder& holder = kHolders[p];
        QString value;
        if (holder.kind == Holder::HeaderSize) {
            value = QString::number(headerFontSize_);
        } else if (holder.kind == Holder::GridSize) {
            value = QString::number(gridFontSize_);
        } else if (holder.kind == Holder::ColourButton) {
            value = QString::number(ColourOf(holder.colour));
        } else {
            value = LabelText(holder.label);
        }
        // Goes through the keys in the order of kHolders. LoadThemeValues reads a section by
        // position, so a new theme needs its values written in this order.
        ini.Key = QString::fromLatin1(workspace::kThemeKeys[p]);
        ini.setValue(value);
    }
    // The theme is stored by this point and the editing is over; the question that follows is just
    // about applying it, and a No keeps the saved theme.
    adding_ = editing_ = false;
    SetViewState();
    const int answer = prompt::MsgBox(
        QStringLiteral("Theme '") + theme +
            QStringLiteral("' saved. Do you wish to apply this theme now?"),
        prompt::vbYesNo | prompt::vbInformation, QStringLiteral("Theme saved. Apply?"));
    if (answer == prompt::vbYes) {
        cmdApply_Click();
    }
}

// Drops an unsaved theme or an unfinished change, and then shows what the file holds for the entry
// that is selected.
void frmThemeEditor::cmdReset_Click() {
    if (adding_) {
        adding_ = false;
        // takeItem hands the entry over to the caller, so it has to be deleted here.
        delete list_->takeItem(list_->currentRow());
    } else {
        editing_ = false;
    }
    // The click handling is held back while the row moves, and is run once on purpose at the end.
    const bool loaded = Loaded;
    Loaded = false;
    list_->setCurrentRow(list_->count() - 1);
    Loaded = loaded;
    // Must come before setFocus: it enables the frame around the list, and a disabled widget
    // cannot take the keyboard.
    SetViewState();
    list_->setFocus();
    lstThemes_Click();  // the focus handling reloads the selected theme from the file
}

// Writes the reset values straight to the file, without the editing state or a Save. It writes to
// the selected section, so it depends on the button being enabled for the default theme alone.
void frmThemeEditor::Command1_Click() {
    const int answer =
        prompt::MsgBox(QStringLiteral("Do you want to reset the default theme 'Pelk ClASSIC'?"),
                       prompt::vbYesNo | prompt::vbQuestion);
    if (answer == prompt::vbYes) {
        workspace::cInifile& ini = workspace::iniThemes();
        ini.Section = selected();
        for (int p = 0; p < 23; ++p) {
            ini.Key = QString::fromLatin1(workspace::kThemeKeys[p]);
            ini.setValue(QString::fromLatin1(workspace::kResetValues[p]));
        }
        LoadThemeValues();
        RefreshPreview();
    }
    list_->setFocus();
}

// Refuses the default theme, in whatever case its name is written, and a theme still in use. The
// question is asked only after both tests have passed.
void frmThemeEditor::Command6_Click() {
    const QString theme = selected();
    if (theme.toUpper() == workspace::kDefaultTheme.toUpper()) {
        prompt::MsgBox(QStringLiteral("Can't delete the default theme 'Pelk CLASSIC'."),
                       prompt::vbCritical, QStringLiteral("Unable to Delete Theme"));
        return;
    }
    if (workspace::IsThemeUsed(theme)) {
        prompt::MsgBox(QStringLiteral("Theme is in use unable to delete..!"),
                       prompt::vbExclamation);
        return;
    }
    const int answer =
        prompt::MsgBox(QStringLiteral("Delete theme '") + theme + QStringLiteral("'?"),
                       prompt::vbYesNo | prompt::vbQuestion, QStringLiteral("Delete theme?"));
    if (answer != prompt::vbYes) {
        return;
    }
    workspace::cInifile& ini = workspace::iniThemes();
    ini.Section = theme;
    // DeleteSection works on the section set in the line before. The file is changed first and the
    // list entry removed after it.
    ini.DeleteSection();
    delete list_->takeItem(list_->currentRow());
    // The last theme left becomes the current one and its values are loaded, so the controls no
    // longer show the deleted theme.
    select(list_->count() - 1);
}

void frmThemeEditor::cmdApply_Click() {
    ApplySelectedTheme();
    // The index watch shows the default theme, which may just have been saved or reset.
    frmIndex& index = modules::LoadedWindow<frmIndex>();
    index.ApplyTheme(index.name(), workspace::kDefaultTheme);
    close();
}

void frmThemeEditor::cmdCancel_Click() {
    close();
}

// Hides the editor and forgets an unfinished change, so that the next opening does not start as if
// one were still going on. InitTheme then rebuilds the list from the file, without a name that was
// never saved.
void frmThemeEditor::close() {
    adding_ = editing_ = false;
    Hide();
}

// Escape (27) acts as the Close button; setting the key to 0 keeps it from being handled a second
// time.
void frmThemeEditor::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        cmdCancel_Click();
    }
}

// Clears the same flags as close(), for the case where the window is unloaded without passing
// through it.
void frmThemeEditor::Unload(bool& /*cancel*/) {
    adding_ = editing_ = false;
}

// Prepares the editor for one watch and shows it modally. The watch must outlive the call, as its
// caption is read again after the editor has closed.
void frmThemeEditor::OpenFor(forms::FormBase& watch) {
    frmThemeEditor& editor = forms::FormRegistry::Get<frmThemeEditor>();
    // An editor that is still open, perhaps for another watch, is closed first and its unsaved
    // change dropped.
    if (editor.Visible()) {
        editor.cmdCancel_Click();
    }
    const QString caption = watch.Caption();
    const qsizetype open = caption.indexOf(QLatin1Char('['));
    const qsizetype shut = open >= 0 ? caption.indexOf(QLatin1Char(']'), open) : -1;
    // Takes the name between the brackets: "Watch 1 [DARK]" gives "DARK". Without brackets the
    // name is empty, and InitTheme then falls back to the first theme.
    editor.MWTheme = shut > open ? caption.mid(open + 1, shut - open - 1) : QString();
    editor.Loaded = false;
    editor.InitTheme();
    const auto windowName = [&watch] {
        const QString c = watch.Caption();
        // Keeps the caption up to and including the closing bracket. If there is none, indexOf
        // gives -1, the length becomes 0 and the name is empty.
        return c.left(c.indexOf(QLatin1Char(']')) + 1).trimmed();
    };
    // The name is taken off the list before the editor opens and put back after it closes.
    // Applying a theme changes the bracketed part of the caption, so the name is worked out anew
    // the second time.
    modStrings::RemoveWindowName(windowName());
    // Must be set before the editor is shown, since ApplySelectedTheme finds the watch through it.
    editor.InvokedForm = watch.widget();
    prompt::Prompt().showModal(editor);
    modStrings::AddWindowName(windowName());
}
