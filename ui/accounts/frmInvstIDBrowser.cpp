/*
 * Finds investors by the first characters of an ID or a name and hands the chosen one to the order
 * entry window. A change in either text box runs Search, which turns the text to capitals, matches
 * it against the investor list through SearchInvestors and refills the grid; the text of the other
 * box plays no part. Choose passes the selected row on and closes the form. Load has already
 * emptied the entry window's investor, so leaving by Cancel or Escape keeps it empty.
 */
#include "accounts/frmInvstIDBrowser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbString.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"

namespace {

// The registry lookup and the form's constructor share this name; if they differed, an open picker
// would not be found by it.
const QString kForm = QStringLiteral("frmInvstIDBrowser");
// Search passes these as the most matches it keeps, 999 by ID and 199 by name, header row not
// counted.
constexpr size_t kIdCapacity = 999;
constexpr size_t kNameCapacity = 199;

// Every opening starts afresh: the instance is released when the picker closes.
}  // namespace

namespace pelkui_accounts {

// An open picker is handed back as it is, with its typed text and rows; Get is asked for an
// instance when none is registered under the name.
void RegisterFrmInvstIDBrowser() {
    forms::FormRegistry::RegisterFactory(kForm, [] {
        forms::FormBase* open = forms::FormRegistry::FindByName(kForm);
        if (open != nullptr) {
            return open;
        }
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<forms::FormBase*>(&forms::FormRegistry::Get<frmInvstIDBrowser>());
    });
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
using forms::Twips::Place;

// Numbers before texts are compared as numbers; any other pair as texts without case.
bool NameAfter(const QString& a, const QString& b) {
    bool na = false;
    bool nb = false;
    const double x = a.toDouble(&na);
    const double y = b.toDouble(&nb);
    if (na && nb) {
        return x > y;
    }
    return QString::compare(a, b, Qt::CaseInsensitive) > 0;
}

}  // namespace

namespace accounts {

// Keeps the entries whose trimmed ID or name starts with the trimmed needle, in either case. A
// blank needle gives no entries rather than the whole list.
std::vector<InvestorEntry> SearchInvestors(const std::vector<InvestorEntry>& master,
                                           const QString& needle, bool byName, size_t capacity) {
    std::vector<InvestorEntry> found;
    const QString typed = needle.trimmed();
    if (typed.isEmpty()) {
        return found;
    }
    for (const InvestorEntry& e : master) {
        const QString& text = byName ? e.name : e.id;
        // A text shorter than the needle stays short after left() and so cannot match: "AB" is no
        // hit for "ABC", while "abcd" is.
        if (text.trimmed().left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0) {
            found.push_back(e);
            if (found.size() == capacity) {
                break;  // the grid holds no more
            }
        }
    }
    // The comparison is true when a's name comes after b's, so the order is descending: BAKER
    // stands above ADAMS. Equal names keep their order in the list. Sorting follows the cut at
    // capacity, so the entries kept are the first ones in list order, not the first by name.
    std::stable_sort(
        found.begin(), found.end(),
        [](const InvestorEntry& a, const InvestorEntry& b) { return NameAfter(a.name, b.name); });
    return found;
}

// Returns a reference to the one stored function, so a caller can put another source in its place.
// The default reads the table anew on every call, and Search calls it for each search.
std::function<std::vector<InvestorEntry>()>& InvestorMasterSource() {
    static std::function<std::vector<InvestorEntry>()> source = [] {
        std::vector<InvestorEntry> out;
        const refdata::InvestorTable& t = mdlLineReader::InvestorMaster();
        for (int row = 0; row < t.RowCount(); ++row) {
            out.push_back({vb::Trim(t.Get(row, refdata::InvestorCol::InvestorId)),
                           vb::Trim(t.Get(row, refdata::InvestorCol::InvestorName))});
        }
        return out;
    };
    return source;
}

// Letters are A to Z without accents, and digits pass in the ID box alone. A space is refused in
// both boxes; 8 is backspace and 13 is Enter.
bool PickerKeyTaken(QChar typed, bool idBox) {
    const char16_t c = typed.unicode();
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const bool digit = c >= u'0' && c <= u'9';
    return letter || (idBox && digit) || c == u'.' || c == 8 || c == 13;
}

}  // namespace accounts

frmInvstIDBrowser::frmInvstIDBrowser() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("Investor ID Browser"));
    setHideOnClose(false);
    setMinMaxButtons(false);
    setKeyPreview(true);
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("fraInvestorID"));
    Place(frame_, 0, 0, 6480, 900);
    auto* lblInvID = new QLabel(QStringLiteral("Investor ID:"), frame_);
    lblInvID->setObjectName(QStringLiteral("lblInvID"));
    Place(lblInvID, 120, 120, 1300, 255);
    txtInvId_ = new QLineEdit(frame_);
    txtInvId_->setObjectName(QStringLiteral("txtInvId"));
    Place(txtInvId_, 120, 420, 1800, 315);
    auto* lblInvName = new QLabel(QStringLiteral("Investor Name:"), frame_);
    lblInvName->setObjectName(QStringLiteral("lblInvName"));
    Place(lblInvName, 2040, 120, 1500, 255);
    txtInvName_ = new QLineEdit(frame_);
    txtInvName_->setObjectName(QStringLiteral("txtInvName"));
    Place(txtInvName_, 2040, 420, 2200, 315);
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), frame_);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    Place(cmdOK_, 4380, 390, 900, 375);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), frame_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    Place(cmdCancel_, 5400, 390, 900, 375);
    grid_ = new grid::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("grdInvlist"));
    grid_->setCols(2);
    grid_->setRows(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    Headers();
    for (QLineEdit* box : {txtInvId_, txtInvName_}) {
        box->installEventFilter(this);
    }
    // textChanged also fires when code sets the text, so clearing a box in Choose runs a search
    // too.
    connect(txtInvId_, &QLineEdit::textChanged, this, [this] { Search(false); });
    connect(txtInvName_, &QLineEdit::textChanged, this, [this] { Search(true); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { Choose(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { unloadForm(); });
    grid_->events.DblClick = [this] { Choose(); };
    // Enter and space choose the current row, and the key is set to 0 before Choose, which may
    // close the form.
    grid_->events.KeyDown = [this](int16_t& key, int16_t) {
        if (key == 13 || key == 32) {
            key = 0;
            Choose();
        } else if (key == Qt::Key_Up && grid_->Row() == 1) {
            txtInvName_->setFocus();
        }
    };
    resize(Px(6480), Px(3600));
}

void frmInvstIDBrowser::Headers() {
    grid_->setTextMatrix(0, 0, QStringLiteral("Investor Name"));
    grid_->setTextMatrix(0, 1, QStringLiteral("Investor ID"));
    grid_->setColAlignment(1, grid::FlexGrid::CenterCenter);
}

// The ID column is as wide as the ID box and the name column takes the rest less 90 twips: a grid
// of 6480 with a box of 1800 leaves 4590. The lower bound of 0 keeps a narrow window from giving a
// negative width.
void frmInvstIDBrowser::ColumnWidths() {
    const int idWidth = static_cast<int>(forms::Twips::fromPx(txtInvId_->width()));
    grid_->setColWidth(1, idWidth);
    grid_->setColWidth(
        0, std::max(0, static_cast<int>(forms::Twips::fromPx(grid_->width())) - idWidth - 90));
}

void frmInvstIDBrowser::Load() {
    // Scaling comes first because the column widths are measured from the scaled box and grid.
    forms::ScaleFormToScreen(*this);
    ColumnWidths();
    // The order entry window's investor is emptied before a pick.
    modules::Entry().ClearEntryInvestor();
}

// A fresh instance serves every opening, so the grid starts empty once; a message box over the
// picker must not clear the rows of a search.
void frmInvstIDBrowser::Activate() {
    Headers();
}

void frmInvstIDBrowser::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    const int top = frame_->y() + frame_->height();
    // The grid fills what is left below the frame, and must have its new size before ColumnWidths
    // reads it.
    grid_->setGeometry(0, top, width(), std::max(0, height() - top));
    ColumnWidths();
}

void frmInvstIDBrowser::Search(bool byName) {
    // Setting the capitals below fires textChanged again while this call is still running; the
    // flag ends that inner call at once, so the search runs once.
    if (searching_) {
        return;
    }
    err::Guard(byName ? QStringLiteral("frmInvstIDBrowser.txtInvName_change")
                      : QStringLiteral("frmInvstIDBrowser.txtInvId_change"),
               [&] {
                   QLineEdit* box = byName ? txtInvName_ : txtInvId_;
                   const QString upper = box->text().toUpper();
                   if (upper != box->text()) {
                       searching_ = true;
                       // setText moves the caret to the end, so its place is saved and put back.
                       const int caret = box->cursorPosition();
                       box->setText(upper);
                       box->setCursorPosition(caret);
                       searching_ = false;
                   }
                   const std::vector<accounts::InvestorEntry> found =
                       accounts::SearchInvestors(accounts::InvestorMasterSource()(), upper, byName,
                                                 byName ? kNameCapacity : kIdCapacity);
                   // One row more than the matches, for the header. Three matches give 4 rows,
                   // fill rows 1 to 3 and leave nextRow_ at 4; no match leaves the header alone
                   // and nextRow_ at 1.
                   grid_->setRows(static_cast<int>(found.size()) + 1);
                   Headers();
                   int row = 1;
                   for (const accounts::InvestorEntry& e : found) {
                       grid_->setTextMatrix(row, 0, e.name);
                       grid_->setTextMatrix(row, 1, e.id);
                       ++row;
                   }
                   nextRow_ = row;
                   g_TotNoofRows = static_cast<int>(found.size());
                   // The first match is selected, so OK works without a click in the grid.
                   if (!found.empty()) {
                       grid_->setRow(1);
                       grid_->setRowSel(1);
                   }
               });
}

bool frmInvstIDBrowser::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtInvId_ || watched == txtInvName_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down) {
            // nextRow_ is above 1 only when the last search found something; the key is swallowed
            // either way.
            if (nextRow_ > 1) {
                grid_->setFocus();
            }
            return true;
        }
        // These keys go on to the box before the character test, so editing and leaving the box
        // still work.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            return false;
        }
        const QString text = key->text();
        if (text.size() == 1 && !accounts::PickerKeyTaken(text.at(0), watched == txtInvId_)) {
            return true;
        }
        // A taken character goes to the end of the text wherever the caret stands, and setText
        // starts the search. Returning true keeps the box from inserting it a second time. Keys
        // without text, such as the left arrow, fall through to the base class.
        if (text.size() == 1) {
            auto* box = static_cast<QLineEdit*>(watched);
            box->setText(box->text() + text);
            box->end(false);
            return true;
        }
    }
    return forms::VbForm::eventFilter(watched, event);
}

void frmInvstIDBrowser::Choose() {
    err::Guard(QStringLiteral("frmInvstIDBrowser.cmdOK_Click"), [&] {
        if (txtInvId_->text().isEmpty() && txtInvName_->text().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Please enter the Investor Name/ID"), prompt::vbOKOnly);
            txtInvName_->setFocus();
            return;
        }
        // Row 0 is the header, so a pick needs a row from 1 up. Text that matched nobody ends
        // here, and clearing the boxes empties the grid through Search.
        if (grid_->Rows() <= 1 || grid_->Row() < 1) {
            prompt::MsgBox(QStringLiteral("Invalid Investor Selection"), prompt::vbCritical);
            txtInvId_->clear();
            txtInvName_->clear();
            txtInvName_->setFocus();
            return;
        }
        const int row = grid_->Row();
        const QString name = grid_->TextMatrix(row, 0);
        const QString id = grid_->TextMatrix(row, 1);
        modules::Entry().PutEntryInvestor(id, name);
        // Closing releases this form, so it comes last, after the name and ID have been read from
        // the grid and passed on.
        unloadForm();
    });
}

void frmInvstIDBrowser::KeyPress(int16_t& keyAscii) {
    // Escape, code 27, closes without passing an investor on, as Cancel does.
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}
