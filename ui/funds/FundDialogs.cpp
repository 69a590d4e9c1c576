/*
 * Builds and runs the dialogs around the fund order ticket: personal details, guardian and
 * nominee, joint holders and current holdings. Constant row tables describe the text boxes, and
 * the constructors walk them to create, place and filter each box. Delivered records fill boxes
 * and grids; from there PutApplicant copies the personal data into an order record, the guardian
 * and nominee OK buttons write to ConfirmedDetails, and the joint dialog hands its current row to
 * the ticket. Closing normally just hides a dialog, so its contents last until they are cleared or
 * filled anew.
 */
#include "funds/FundDialogs.h"

#include "funds/FundOrderRecord.h"

#include <QDate>
#include <QPalette>

#include <span>
#include <utility>

#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/vb/modStrings.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFTxns.h"
#include "shell/modules/MainState.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "widgets/style/Colours.h"

namespace {

namespace rec = pelk::records;

// The details window is only ever opened in one of its two looks; drawn alone it shows the
// nominee look (its frames otherwise lie over each other).
}  // namespace

namespace pelkui_funds {

void RegisterFundDialogs() {
    modules::RegisterWindow<frmMFDetailsPer>(QStringLiteral("frmMFDetailsPer"));
    modules::RegisterWindow<frmMFDetails>(QStringLiteral("frmMFDetails"));
    modules::RegisterWindow<frmMFJoint>(QStringLiteral("frmMFJoint"));
    modules::RegisterWindow<frmMFCurrentHold>(QStringLiteral("frmMFCurrentHold"));
    // The sample goes through OpenNominee, which loads the window and chooses its frames and
    // height. Get returns a reference, so the pointer handed back gives the caller no ownership.
    forms::FormRegistry::RegisterSample(QStringLiteral("frmMFDetails"), []() -> forms::FormBase* {
        auto& details = forms::FormRegistry::Get<frmMFDetails>();
        details.OpenNominee();
        return &details;
    });
}

}  // namespace pelkui_funds

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
using forms::Twips::Place;

QLabel* CaptionLabel(QWidget* parent, const char* text, int left, int top, int width) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    // The offset of 30 centres the caption on the box beside it. For top 300 the label runs from
    // 330 to 585 and a box of height 315 from 300 to 615, and both have their middle at 457.5
    // twips.
    Place(l, left, top + 30, width, 255);
    return l;
}

// Closing only hides the dialog; the log-off's unloading lets it go, since it holds the last
// ticket's investor (names, PAN, address, holdings), which the acceptance reads even unshown.
void HideUnlessQuitting(forms::FormBase& form, bool& cancel) {
    // When the program quits or the log-off unloads the forms, cancel is left as it came and the
    // unload goes on.
    if (!forms::FormRegistry::Quitting() && !mdlMainGenericCode::State().AllFormsUnloaded) {
        cancel = true;
        form.Hide();
    }
}

// A grid's text field, with its column.
void Column(grid::DataGrid& g, const char* field, const char* caption, int width,
            bool visible = true) {
    // The table field and the grid column share one name, which is how the column finds its
    // values. A column with visible false still has its field, so code can store and read a value
    // that the user does not see.
    g.table().addField(QString::fromLatin1(field), grid::FieldKind::Text);
    grid::GridColumn c;
    c.name = QString::fromLatin1(field);
    c.fieldName = c.name;
    c.caption = QString::fromLatin1(caption);
    c.width = width;
    c.visible = visible;
    g.addColumn(c);
}

using funds::BoxFilter;

// The personal details' boxes, in the design's order.
struct PersonalRow {
    // A pointer to member names the box without needing a dialog object. That lets the table be
    // constexpr, and the same rows serve to create the boxes in the constructor and to empty them
    // in Clear.
    QLineEdit* frmMFDetailsPer::Boxes::*box;
    const char* name;
    const char* caption;
    int column;  // 0 left, 1 right, 2 full width
    // Counted from 0, each row 390 twips below the last and the first at 300: row 8 lies at 300 +
    // 8 * 390 = 3420.
    int row;
    BoxFilter filter;
    // Handed to the key filter as its length bound. It is 0 in the rows whose filter takes no
    // bound from the table.
    int16_t limit;
    bool upper;
    // The box's own maximum, which FilterBox applies after the key filter; 0 would switch it off.
    int maxLength;
};
using P = frmMFDetailsPer::Boxes;
// Two places are left free on purpose: the right column of row 7 and the left column of row 10.
// The constructor puts the occupation list and the birth date with its tick box there, so a new
// row must not claim them.
constexpr PersonalRow kPersonalRows[] = {
    {&P::Text3, "Text3", "Middle Name", 0, 0, BoxFilter::Name, 21, true, 21},
    {&P::Text2, "Text2", "Last Name", 1, 0, BoxFilter::Name, 21, true, 20},
    {&P::Text4, "Text4", "Father/ Husband Name", 2, 1, BoxFilter::Name, 21, true, 20},
    {&P::edtAddress1, "edtAddress1", "Address1 ", 2, 2, BoxFilter::Address, 0, true, 59},
    {&P::edtAddress2, "edtAddress2", "Address2", 2, 3, BoxFilter::Address, 0, true, 59},
    {&P::edtAddress3, "edtAddress3", "Address3", 2, 4, BoxFilter::Address, 0, true, 59},
    {&P::Text6, "Text6", "City", 0, 5, BoxFilter::Name, 11, true, 10},
    {&P::Text7, "Text7", "Country", 1, 5, BoxFilter::Name, 16, true, 15},
    {&P::Text13, "Text13", "State", 0, 6, BoxFilter::Name, 11, true, 10},
    {&P::Text9, "Text9", "PinCode", 1, 6, BoxFilter::Number, 11, false, 6},
    {&P::edtContactNo, "edtContactNo", "Contact No", 0, 7, BoxFilter::Number, 11, false, 10},
    {&P::Text10, "Text10", "Office Tele No.", 0, 8, BoxFilter::Number, 16, false, 15},
    {&P::Text8, "Text8", "Res Tele. No.", 1, 8, BoxFilter::Number, 16, false, 15},
    {&P::Text5, "Text5", "FAX No", 0, 9, BoxFilter::Number, 16, false, 15},
    {&P::Text12, "Text12", "Nationality", 1, 9, BoxFilter::Name, 21, true, 20},
    {&P::edtEmailid, "edtEmailid", "Email Id", 1, 10, BoxFilter::None, 0, false, 28},
};

// The guardian and nominee boxes of each frame, in the design's order.
struct DetailsRow {
    QLineEdit* frmMFDetails::Boxes::*box;
    const char* name;
    const char* caption;
    // There is no full-width form here: column 0 is the left half, and any other value is placed
    // in the right half.
    int column, row;
    BoxFilter filter;
    int16_t limit;
    int maxLength;
};
using D = frmMFDetails::Boxes;
// The left places of rows 0 and 1 are kept for the salutation and the birth date, and the right
// place of row 4 for the OK and Cancel buttons; the constructor adds those itself.
constexpr DetailsRow kGuardianRows[] = {
    {&D::txtName, "txtName", "Guardian Name", 1, 0, BoxFilter::NameText, 55, 20},
    {&D::txtPan, "txtPan", "Guardian PAN", 1, 1, BoxFilter::AlphaNo, 11, 10},
    {&D::txtAddress1, "txtAddress1", "Address1", 0, 2, BoxFilter::AddressText, 0, 58},
    {&D::txtAddress2, "txtAddress2", "Address2", 1, 2, BoxFilter::AddressText, 0, 58},
    {&D::txtAddress3, "txtAddress3", "Address3", 0, 3, BoxFilter::AddressText, 0, 58},
    {&D::txtCity, "txtCity", "City", 1, 3, BoxFilter::NameText, 21, 20},
    {&D::txtPincode, "txtPincode", "Pin Code", 0, 4, BoxFilter::Digits, 11, 6}};
// The right place of row 0 is free for the nominee's birth date.
constexpr DetailsRow kNomineeRows[] = {
    {&D::Text32, "Text32", "Nominee Name", 0, 0, BoxFilter::NameText, 21, 21},
    {&D::Text30, "Text30", "Nominee PAN", 0, 1, BoxFilter::AlphaNo, 11, 10},
    {&D::Text29, "Text29", "Address1", 1, 1, BoxFilter::AddressText, 0, 58},
    {&D::Text31, "Text31", "Address2", 0, 2, BoxFilter::AddressText, 0, 58},
    {&D::Text27, "Text27", "City", 1, 2, BoxFilter::NameText, 21, 20},
    {&D::Text25, "Text25", "State", 0, 3, BoxFilter::NameText, 21, 20},
    {&D::Text26, "Text26", "Pin Code", 1, 3, BoxFilter::Digits, 11, 6},
    {&D::Text1, "Text1", "Country", 0, 4, BoxFilter::None, 0, 20}};
// The same arrangement as the nominee's boxes, with the birth date at the right of row 0 and the
// buttons low in the right column.
constexpr DetailsRow kNomineeGuardianRows[] = {
    {&D::Text17, "Text17", "Guardian Name", 0, 0, BoxFilter::NameText, 21, 21},
    {&D::Text19, "Text19", "Guardian PAN", 0, 1, BoxFilter::AlphaNo, 11, 10},
    {&D::Text20, "Text20", "Address1", 1, 1, BoxFilter::AddressText, 0, 58},
    {&D::Text18, "Text18", "Address2", 0, 2, BoxFilter::AddressText, 0, 58},
    {&D::Text22, "Text22", "City", 1, 2, BoxFilter::NameText, 21, 20},
    {&D::Text24, "Text24", "State", 0, 3, BoxFilter::NameText, 21, 20},
    {&D::Text23, "Text23", "Pin Code", 1, 3, BoxFilter::Digits, 11, 6},
    {&D::Text2, "Text2", "Country", 0, 4, BoxFilter::None, 0, 20}};

}  // namespace

namespace funds {

// Judges one typed character and sets key to 0 to refuse it. The text is what the box holds before
// the key takes effect. Four filters pass the work to the ticket's own checks, so those dialog
// boxes and the ticket follow the same rules; Digits, NameText and AddressText are decided here.
void FilterKey(BoxFilter filter, int16_t& key, const QString& text, int16_t limit) {
    constexpr int16_t kBackspace = 8;
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    const bool digit = key >= '0' && key <= '9';
    switch (filter) {
        case BoxFilter::None:
            break;
        case BoxFilter::Name:
            frmMFTxns::ValidateName(key, text, limit);
            break;
        case BoxFilter::Address:
            frmMFTxns::ValidateAddress(key, text);
            break;
        case BoxFilter::Number:
            frmMFTxns::ValidateNumber(key, text, limit);
            break;
        case BoxFilter::AlphaNo:
            frmMFTxns::ValidateAlphaNo(key, text, limit);
            break;
        case BoxFilter::Digits:
            // The length is taken before the new key is added, so a bound of 11 still admits a
            // digit at 11 characters and refuses one at 12. For the pin code boxes this is never
            // reached by typing, since their maximum of 6 stops the input earlier.
            if (!(digit || key == kBackspace) || (text.size() > limit && key != kBackspace)) {
                key = 0;
            }
            break;
        case BoxFilter::NameText:
            if (text.size() > limit) {
                key = 0;
            } else if (key == '.') {
                // One full stop per text: after "A" a stop is accepted, and once the box holds
                // "A." the next one is refused.
                key = text.contains(u'.') ? int16_t{0} : key;
            } else if (!(letter || key == kBackspace || key == ' ')) {
                key = 0;
            }
            break;
        case BoxFilter::AddressText:
            // The length bound is fixed in this test, which is why the address rows carry a limit
            // of 0.
            if (text.size() > 101 || !(letter || digit || key == kBackspace || key == ' ' ||
                                       key == '#' || key == ',' || key == '/')) {
                key = 0;
            }
            break;
    }
}

void FilterBox(forms::FormBase& form, QLineEdit* box, BoxFilter filter, int16_t limit, bool upper,
               int maxLength) {
    // The maximum binds typing only: a text the server sent is shown whole.
    form.onKeyPress(box, [box, filter, limit, upper, maxLength](int16_t& key) {
        // Capitals are made before the filter runs, so the filter judges the character that will
        // really be entered. For q this gives 113 - 97 + 65 = 81, which is Q. Letters outside a to
        // z are not changed.
        if (upper && key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 'a' + 'A');
        }
        FilterKey(filter, key, box->text(), limit);
        // Applied on top of the filter's own bound. A PAN box has limit 11 and maximum 10: the
        // tenth character is typed while the box holds 9 and passes, the eleventh is refused here.
        // Backspace (8) is exempt from this test so that a full box can be shortened.
        if (maxLength > 0 && box->text().size() >= maxLength && key != 8) {
            key = 0;
        }
    });
}

// With setEnabled false the field is only recoloured and keeps its enabled state, so a caller can
// show a field as closed without locking it.
void PaintField(QWidget* field, bool open, bool setEnabled) {
    if (setEnabled) {
        field->setEnabled(open);
    }
    const QColor back = style::SystemColour(open ? 9 : 11);
    QPalette palette = field->palette();
    // A widget draws with the palette group of its present state. All three are set, or the colour
    // would change as soon as the field is disabled or its window loses the focus.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Button, back);
    }
    field->setPalette(palette);
}

// Packs a date into decimal places: year 1990, month 3, day 7 gives 19900000 + 300 + 7 = 19900307.
// Such numbers sort in the order of their dates.
int32_t DateNumber(const QDate& date) {
    return date.year() * 10000 + date.month() * 100 + date.day();
}

int AgeInYears(const QDate& birth) {
    return QDate::currentDate().year() - birth.year();
}

frmMFDetailsPer& Personal() {
    auto& p = forms::FormRegistry::Get<frmMFDetailsPer>();
    // Loading comes before the caller touches a control: Load rebuilds the occupation list and
    // chooses its first entry, which would undo a choice made earlier.
    p.ensureLoaded();
    return p;
}

frmMFDetails& Nominee() {
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    // Load sets the three pickers to today and measures the frames, so it has to be over before
    // dates are filled in or a look is opened.
    d.ensureLoaded();
    return d;
}

}  // namespace funds

// ---- personal details ----------------------------------------------------------------------

frmMFDetailsPer::frmMFDetailsPer() : forms::VbForm(QStringLiteral("frmMFDetailsPer")) {
    setCaption(QStringLiteral("Personal Details"));
    // A framed window of the workspace: its caption and close box show with or without a
    // window manager.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setFixedBorder(true);
    setMinMaxButtons(false);
    setClosesOnEscape(true);
    setKeyPreview(true);
    auto* frame = new QGroupBox(QStringLiteral("Personal Details"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Place(frame, 60, 0, 7620, 4560);
    for (const PersonalRow& r : kPersonalRows) {
        // Left and right columns start at 120 and 3900 twips. A box begins 1560 further on, past
        // its caption of 1500.
        const int left = r.column == 1 ? 3900 : 120;
        const int top = 300 + r.row * 390;
        QLabel* caption = CaptionLabel(frame, r.caption, left, top, 1500);
        // A full-width box gives up its left end to a caption longer than the column.
        int shift = 0;
        if (r.column == 2) {
            // The text is measured in pixels with the label's font, plus 2 for room, and compared
            // in twips. If it needs 1740, shift is 240: the box starts at 120 + 1560 + 240 = 1920
            // and is 5820 - 240 = 5580 wide. Its right edge stays at 7500, in line with the right
            // column.
            const int need = QFontMetrics(caption->font()).horizontalAdvance(caption->text()) + 2;
            shift = std::max(0, static_cast<int>(forms::Twips::fromPx(need)) - 1500);
            Place(caption, left, top + 30, 1500 + shift, 255);
        }
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(r.name));
        Place(box, left + 1560 + shift, top, (r.column == 2 ? 5820 : 2040) - shift, 315);
        funds::FilterBox(*this, box, r.filter, r.limit, r.upper, r.maxLength);
        // Stores the new box in the member that the row names. The other methods reach the boxes
        // through these members, so a box without a row in the table would stay null.
        boxes_.*r.box = box;
    }
    CaptionLabel(frame, "Occupation", 3900, 300 + 7 * 390, 1500);
    cmbOccupation_ = new forms::VbComboBox(frame);
    cmbOccupation_->setObjectName(QStringLiteral("cmbOccupation"));
    cmbOccupation_->setDropDownList(true);
    Place(cmbOccupation_, 5460, 300 + 7 * 390, 2040, 315);
    CaptionLabel(frame, "Date Of Birth", 120, 300 + 10 * 390, 1200);
    Check7_ = new QCheckBox(frame);
    Check7_->setObjectName(QStringLiteral("Check7"));
    Place(Check7_, 1380, 300 + 10 * 390, 240, 315);
    DetDTDOB_ = forms::NewDatePicker(frame, "DetDTDOB");
    Place(DetDTDOB_, 1680, 300 + 10 * 390, 1920, 315);
    // Nothing to copy until a tick or a registered investor's details set it.
    DetDTDOB_->setEnabled(false);
    // toggled is emitted for a tick set by code as well as for the user's click, so Clear reaches
    // the handler too when it takes the tick away.
    connect(Check7_, &QCheckBox::toggled, this, [this] { Check7_Click(); });
    resize(Px(7800), Px(4680));
}

std::optional<QDate> frmMFDetailsPer::PutApplicant(funds::FundOrderRecord& r) const {
    namespace s = funds::slot;
    using B = Boxes;
    // Pairs each record slot with the box that feeds it. Text8 appears twice: the one telephone
    // number goes to both ResTelNo and PhoneNo.
    static constexpr std::pair<int, QLineEdit * B::*> kSlots[] = {
        {s::AddressLine1, &B::edtAddress1},
        {s::AddressLine2, &B::edtAddress2},
        {s::AddressLine3, &B::edtAddress3},
        {s::Nationality, &B::Text12},
        {s::ContactNo, &B::edtContactNo},
        {s::CountryName, &B::Text7},
        {s::EmailID, &B::edtEmailid},
        {s::FatherOrHusbandsName, &B::Text4},
        {s::OfficeTelNo, &B::Text10},
        {s::ResTelNo, &B::Text8},
        {s::FaxNo, &B::Text5},
        {s::LastName, &B::Text2},
        {s::MiddleName, &B::Text3},
        {s::PhoneNo, &B::Text8},
        {s::State, &B::Text13}};
    for (const auto& [offset, box] : kSlots) {
        r.SetText(offset, (boxes_.*box)->text());
    }
    r.SetText(s::Occupation, cmbOccupation_->Text());
    // The picker's enabled state tells whether a birth date was typed. When it is closed, the
    // ApplicantDOB slot is left as the record had it, and the empty result tells the caller that
    // no date came from here.
    if (!DetDTDOB_->isEnabled()) {
        return std::nullopt;
    }
    r.SetInt(s::ApplicantDOB, funds::DateNumber(DetDTDOB_->date()));
    return DetDTDOB_->date();
}

void frmMFDetailsPer::Load() {
    cmbOccupation_->Clear();
    // The order is tied to the letters ESBPHO in FillFromReply, which turns a letter's position
    // into a list index. Adding or moving an entry means changing both.
    for (const char* o :
         {"Employed", "Self Employed", "Business", "Professional", "House Wife", "Others"}) {
        cmbOccupation_->AddItem(QString::fromLatin1(o));
    }
    cmbOccupation_->setListIndex(0);
    funds::ScaleDialogToScreen(*this);
}

void frmMFDetailsPer::Check7_Click() {
    // Only an unregistered client of the ticket types a birth date; no ticket, no date.
    const bool ticketUnregistered = forms::FormRegistry::Exists<frmMFTxns>() &&
                                    forms::FormRegistry::Get<frmMFTxns>().isLoaded() &&
                                    forms::FormRegistry::Get<frmMFTxns>().UnregisteredClient();
    DetDTDOB_->setEnabled(Check7_->isChecked() && ticketUnregistered);
}

// Shows a registered investor's details and locks what it fills, since they are to be read and not
// typed. The locks stay until Clear. The returned date is for the caller's own use, because the
// closed picker makes PutApplicant report none.
QDate frmMFDetailsPer::FillFromReply(const notification::InvestorDetailItem& item) {
    using D = pelk::records::InvestorDetailRec;
    ensureLoaded();
    // Copies one text of the reply into one box and locks it. Both sides are pointers to members,
    // so each call below states one pairing of box and record field.
    const auto put = [&](QLineEdit* Boxes::*box, char16_t* D::*field) {
        QLineEdit* b = boxes_.*box;
        b->setText(item.text(field));
        b->setEnabled(false);
    };
    put(&Boxes::Text3, &D::Text12);
    put(&Boxes::Text2, &D::Text16);
    put(&Boxes::Text6, &D::Text24);
    put(&Boxes::edtContactNo, &D::Text40);
    put(&Boxes::Text7, &D::Text32);
    // Without a valid birth date the picker shows today, closed; the rest applies.
    const QDate birth =
        QDate::fromString(modStrings::DispDate(item.raw.Int0), QStringLiteral("dd/MM/yyyy"));
    DetDTDOB_->setDate(birth.isValid() ? birth : QDate::currentDate());
    DetDTDOB_->setEnabled(false);
    put(&Boxes::edtEmailid, &D::Text64);
    put(&Boxes::Text4, &D::Text20);
    put(&Boxes::Text5, &D::Text56);
    put(&Boxes::Text12, &D::Text60);
    const QString occupation = item.text(&D::Text44).trimmed();
    // The position of the letter is the index in the occupation list: B is at 2, which is
    // Business. An empty text would be found at 0 and pass for Employed, hence the test for
    // exactly one character. An unknown letter leaves the present choice alone.
    const int index = QStringLiteral("ESBPHO").indexOf(occupation.left(1));
    if (occupation.size() == 1 && index >= 0) {
        cmbOccupation_->setListIndex(index);
    }
    cmbOccupation_->setEnabled(false);
    put(&Boxes::Text10, &D::Text48);
    put(&Boxes::Text9, &D::Text36);
    put(&Boxes::Text8, &D::Text52);
    put(&Boxes::Text13, &D::Text28);
    put(&Boxes::edtAddress1, &D::Text72);
    put(&Boxes::edtAddress2, &D::Text76);
    put(&Boxes::edtAddress3, &D::Text80);
    // Handed back even when invalid, so the caller can tell a missing birth date from the current
    // day that the picker shows in its place. It must be tested before use.
    return birth;
}

// Brings the dialog back to a blank state for typing: besides the texts it lifts the locks that
// FillFromReply put on the boxes and on the occupation list.
void frmMFDetailsPer::Clear() {
    ensureLoaded();
    for (const PersonalRow& r : kPersonalRows) {
        (boxes_.*r.box)->clear();
        (boxes_.*r.box)->setEnabled(true);
    }
    cmbOccupation_->setEnabled(true);
    cmbOccupation_->setListIndex(0);
    DetDTDOB_->setDate(QDate::currentDate());
    // Closed here directly, because setChecked below emits its signal only when the tick really
    // changes. With the tick already off, Check7_Click would not run.
    DetDTDOB_->setEnabled(false);
    Check7_->setChecked(false);
}

void frmMFDetailsPer::QueryUnload(bool& cancel, forms::UnloadMode) {
    HideUnlessQuitting(*this, cancel);
}

// ---- guardian and nominee -----------------------------------------------------------------

frmMFDetails::frmMFDetails() : forms::VbForm(QStringLiteral("frmMFDetails")) {
    // Shown modeless beside the order window: a framed window of the workspace, clear of the
    // menus and the docked strips.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setFixedBorder(true);
    setMinMaxButtons(false);
    setKeyPreview(true);
    // Creates the boxes of one frame from its table. The captures and the member pointers let the
    // three frames share it, although their tables differ in length.
    auto fill = [this](QGroupBox* frame, std::span<const DetailsRow> rows) {
        for (const DetailsRow& r : rows) {
            const int left = r.column == 0 ? 120 : 4080;
            const int top = 300 + r.row * 390;
            CaptionLabel(frame, r.caption, left, top, 1500);
            auto* box = new QLineEdit(frame);
            box->setObjectName(QString::fromLatin1(r.name));
            Place(box, left + 1560, top, 2280, 315);
            // Capitals are forced for each filter but None and Digits, so names, PANs and
            // addresses are stored in upper case while the country boxes keep what is typed.
            funds::FilterBox(*this, box, r.filter, r.limit,
                             r.filter != BoxFilter::None && r.filter != BoxFilter::Digits,
                             r.maxLength);
            boxes_.*r.box = box;
        }
    };
    frmGuardianOnly_ = new QGroupBox(QStringLiteral("Guardian Details"), this);
    frmGuardianOnly_->setObjectName(QStringLiteral("frmGuardianOnly"));
    Place(frmGuardianOnly_, 60, 0, 8040, 2280);
    CaptionLabel(frmGuardianOnly_, "Guardian Salutation", 120, 300, 1500);
    cmbSalutation_ = new forms::VbComboBox(frmGuardianOnly_);
    cmbSalutation_->setObjectName(QStringLiteral("cmbSalutation"));
    cmbSalutation_->setDropDownList(true);
    Place(cmbSalutation_, 1680, 300, 2280, 315);
    fill(frmGuardianOnly_, kGuardianRows);
    CaptionLabel(frmGuardianOnly_, "Guardian DOB", 120, 300 + 390, 1500);
    DTPicker3_ = forms::NewDatePicker(frmGuardianOnly_, "DTPicker3");
    Place(DTPicker3_, 1680, 300 + 390, 2280, 315);
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), frmGuardianOnly_);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Beside the pin code, under the last boxes of the right column.
    Place(cmdOK, 5400, 1860, 1100, 340);
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), frmGuardianOnly_);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Place(cmdCancel, 6600, 1860, 1100, 340);

    fraNom_ = new QGroupBox(QStringLiteral("Nominee Details"), this);
    fraNom_->setObjectName(QStringLiteral("fraNom"));
    // Takes up the same rectangle as the guardian frame above, so one of the two has to be hidden
    // whenever the window is shown.
    Place(fraNom_, 60, 0, 8040, 2280);
    fill(fraNom_, kNomineeRows);
    CaptionLabel(fraNom_, "Nominee DOB", 4080, 300, 1500);
    DTPicker1_ = forms::NewDatePicker(fraNom_, "DTPicker1");
    Place(DTPicker1_, 5640, 300, 2280, 315);

    fraGuard_ = new QGroupBox(QStringLiteral("Nominee Guardian Details"), this);
    fraGuard_->setObjectName(QStringLiteral("fraGuard"));
    Place(fraGuard_, 60, 2340, 8040, 2400);
    fill(fraGuard_, kNomineeGuardianRows);
    CaptionLabel(fraGuard_, "Guardian DOB", 4080, 300, 1500);
    DTPicker2_ = forms::NewDatePicker(fraGuard_, "DTPicker2");
    Place(DTPicker2_, 5640, 300, 2280, 315);
    auto* command1 = new QPushButton(QStringLiteral("OK"), fraGuard_);
    command1->setObjectName(QStringLiteral("Command1"));
    Place(command1, 5400, 1950, 1100, 340);
    auto* command2 = new QPushButton(QStringLiteral("Cancel"), fraGuard_);
    command2->setObjectName(QStringLiteral("Command2"));
    Place(command2, 6600, 1950, 1100, 340);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Cancel only hides the window. The typed texts stay in the boxes, and nothing is written to
    // ConfirmedDetails.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
    connect(command2, &QPushButton::clicked, this, [this] { Hide(); });
    // Its frame holds the size; a fixed width would keep out of sight the scroll bar the
    // window takes in a room lower than it.
    resize(Px(8220), Px(4800));
}

// 1 is the nominee's birth date and 2 that of the nominee's guardian; any other number gives the
// picker of the guardian look.
QDateEdit* frmMFDetails::Picker(int n) const {
    return n == 1 ? DTPicker1_ : n == 2 ? DTPicker2_ : DTPicker3_;
}

void frmMFDetails::Load() {
    cmbSalutation_->Clear();
    for (const char* s : {"Mr.", "Mrs.", "Ms."}) {
        cmbSalutation_->AddItem(QString::fromLatin1(s));
    }
    cmbSalutation_->setListIndex(0);
    for (QDateEdit* p : {DTPicker1_, DTPicker2_, DTPicker3_}) {
        p->setDate(QDate::currentDate());
    }
    funds::ScaleDialogToScreen(*this);
    // The looks take their heights from the scaled frames, so they are read once scaled.
    nomineeGuardTop_ = fraGuard_->y();
    // The space between the nominee frame and the one below it. In the design's measures it is
    // 2340 - (0 + 2280) = 60 twips. Both looks add it under their last frame as the bottom margin.
    frameGap_ = nomineeGuardTop_ - (fraNom_->y() + fraNom_->height());
}

void frmMFDetails::Open() {
    Show();
    if (forms::FormRegistry::ActiveForm() == this) {
        Hide();
        Show();
    }
}

// The window's frame follows too: it only ever grew to what it held, so the guardian look kept
// the nominee look's height around it.
void frmMFDetails::setLookHeight(int height) {
    setFixedHeight(height);
    setClientSize(QSize(width(), height));
}

// Each look takes its height before it is shown, so that its window is sized to it: shown
// first, the window kept the other look's height around the frames.
void frmMFDetails::OpenGuardian() {
    // The heights below are built from values that Load measures, so the window must be loaded
    // before they are read.
    ensureLoaded();
    // The caption also marks the look that is open. cmdOK_Click and Command1_Click compare it
    // before they check or store anything, so this text and theirs have to agree.
    setCaption(QStringLiteral("Guardian Details"));
    setLookHeight(frmGuardianOnly_->height() + frameGap_);
    frmGuardianOnly_->move(frmGuardianOnly_->x(), 0);
    fraGuard_->hide();
    fraNom_->hide();
    frmGuardianOnly_->show();
    Open();
}

void frmMFDetails::OpenNominee() {
    ensureLoaded();
    setCaption(QStringLiteral("Nominee Details"));
    // Top of the lower frame, its height and the margin: in design twips 2340 + 2400 + 60 = 4800,
    // the height the constructor gave the window. The guardian look needs 2280 + 60 = 2340.
    setLookHeight(nomineeGuardTop_ + fraGuard_->height() + frameGap_);
    fraGuard_->move(fraGuard_->x(), nomineeGuardTop_);
    fraGuard_->show();
    fraNom_->show();
    frmGuardianOnly_->hide();
    Open();
}

// Returns false after the message and after moving the focus to the empty box; blanks alone count
// as empty. Callers chain it with ||, which stops at the first failure, so the user gets one
// message at a time.
bool frmMFDetails::Require(QWidget* box, const QString& text, const QString& message) {
    if (!text.trimmed().isEmpty()) {
        return true;
    }
    prompt::MsgBox(message, prompt::vbOKOnly);
    box->setFocus();
    return false;
}

bool frmMFDetails::PanPasses(QLineEdit* box, const QString& message) {
    // A text below ten characters goes straight to the message without the full check.
    bool valid = box->text().size() >= 10;
    if (valid) {
        // The check reports through a shared flag and not through a return value. The flag is
        // cleared first, or the failure of an earlier PAN would be taken for this one's.
        funds::PanErrorFlag() = 0;
        funds::frmMFTxns::ValidatePanNumber(box->text());
        valid = funds::PanErrorFlag() != 1;
    }
    if (!valid) {
        prompt::MsgBox(message, prompt::vbInformation, QStringLiteral("Valid PAN is required"));
        box->setFocus();
    }
    return valid;
}

void frmMFDetails::cmdOK_Click() {
    err::Guard(QStringLiteral("cmdOK_Click"), [&] {
        // The button stores details only in the guardian look; under another caption it just hides
        // the window.
        if (Caption() != QLatin1String("Guardian Details")) {
            Hide();
            return;
        }
        const Boxes& b = boxes_;
        QLineEdit* name = b.txtName;
        QLineEdit* pan = b.txtPan;
        // The order follows what the user sees first: name, PAN, address, city, pin code. The PAN
        // is tested for being filled before it is tested for its form, so an empty box gets the
        // plainer message. The second and third address lines may stay empty.
        if (!Require(name, name->text(), QStringLiteral("Guardian Name cannot be empty")) ||
            !Require(pan, pan->text(), QStringLiteral("Guardian PAN cannot be empty")) ||
            !PanPasses(pan, QStringLiteral("Guardian PAN is Not a Valid PAN.")) ||
            !Require(b.txtAddress1, b.txtAddress1->text(),
                     QStringLiteral("Address1 cannot be empty")) ||
            !Require(b.txtCity, b.txtCity->text(), QStringLiteral("City cannot be empty")) ||
            !Require(b.txtPincode, b.txtPincode->text(),
                     QStringLiteral("Pin Code cannot be empty"))) {
            return;
        }
        if (funds::AgeInYears(DTPicker3_->date()) < 18) {
            prompt::MsgBox(QStringLiteral("Guardian Cannot be Minor"), prompt::vbOKOnly);
            DTPicker3_->setFocus();
            return;
        }
        namespace s = funds::slot;
        // Reached only after all checks have passed, so a refused OK leaves the confirmed guardian
        // details as they were.
        funds::FundOrderRecord& r = funds::ConfirmedDetails();
        r.SetInt(s::GuardianDOB, funds::DateNumber(DTPicker3_->date()));
        r.SetText(s::GuardianAddressLine1, b.txtAddress1->text());
        r.SetText(s::GuardianAddressLine2, b.txtAddress2->text());
        r.SetText(s::GuardianAddressLine3, b.txtAddress3->text());
        r.SetText(s::GuardianCity, b.txtCity->text());
        r.SetText(s::GuardianName, name->text());
        r.SetText(s::GuardianPAN, pan->text());
        // The pin code is stored as a number. An entry that is no number would be stored as 0,
        // since toInt gives 0 when it fails.
        r.SetInt(s::GuardianPinCode, b.txtPincode->text().trimmed().toInt());
        r.SetText(s::GuardianSalutation, cmbSalutation_->Text());
        Hide();
    });
}

void frmMFDetails::Command1_Click() {
    err::Guard(QStringLiteral("Command1_Click"), [&] {
        if (Caption() != QLatin1String("Nominee Details")) {
            Hide();
            return;
        }
        namespace s = funds::slot;
        funds::FundOrderRecord& r = funds::ConfirmedDetails();
        // Reset before anything is checked, so that a Y left by an earlier nominee who was a minor
        // does not carry over to this one. The age test further down sets it again where needed.
        r.SetText(s::NomineeMinorFlag, QStringLiteral("N"));
        const Boxes& b = boxes_;
        auto need = [this](QLineEdit* box, const char* message) {
            return Require(box, box->text(), QString::fromLatin1(message));
        };
        // The box captioned "City" holds the city, the one captioned "State" goes to the
        // third address line: the record has no state for the nominee or the guardian.
        if (!need(b.Text29, "AddressLine1 cannot be empty") ||
            !need(b.Text32, "Nominee Name cannot be empty") ||
            !need(b.Text30, "Nominee PAN cannot be empty") ||
            !PanPasses(b.Text30, QStringLiteral("Nominee PAN is Not a Valid PAN.")) ||
            !need(b.Text27, "City cannot be empty") ||
            !need(b.Text26, "Pin Code cannot be empty")) {
            return;
        }
        r.SetInt(s::NomineeDOB, funds::DateNumber(DTPicker1_->date()));
        r.SetText(s::NomineeName, b.Text32->text());
        r.SetText(s::NomineeAddressLine1, b.Text29->text());
        r.SetText(s::NomineeAddressLine2, b.Text31->text());
        r.SetText(s::NomineeAddressLine3, b.Text25->text());
        r.SetText(s::NomineeCity, b.Text27->text());
        r.SetInt(s::NomineePinCode, b.Text26->text().trimmed().toInt());
        r.SetText(s::NomineeFlag, QStringLiteral("Y"));
        r.SetText(s::NomineePAN, b.Text30->text());
        if (funds::AgeInYears(DTPicker1_->date()) < 18) {
            // From here on the guardian's boxes become compulsory. The nominee's own fields are
            // already in the record; if a guardian check fails, the window stays open and the next
            // OK writes them again.
            r.SetText(s::NomineeMinorFlag, QStringLiteral("Y"));
            if (!need(b.Text17, "Guardian Name cannot be empty as Nominee is minor") ||
                !need(b.Text19, "Guardian PAN cannot be empty as Nominee is minor") ||
                !PanPasses(b.Text19, QStringLiteral("Guardian PAN is Not a Valid PAN.")) ||
                !need(b.Text20, "Guardian Address1 cannot be empty as Nominee is minor") ||
                !need(b.Text22, "Guardian City cannot be empty as Nominee is minor") ||
                !need(b.Text23, "Guardian Pin Code cannot be empty as Nominee is minor")) {
                return;
            }
            if (funds::AgeInYears(DTPicker2_->date()) < 18) {
                prompt::MsgBox(QStringLiteral("Nominee Guardian Cannot be Minor"),
                               prompt::vbOKOnly);
                DTPicker2_->setFocus();
                return;
            }
        }
        // These are the same guardian slots that cmdOK_Click fills, so the record holds the
        // guardian confirmed last. For a nominee of age they are not touched at all.
        if (r.TextOrEmpty(s::NomineeMinorFlag) == QLatin1String("Y")) {
            r.SetInt(s::GuardianDOB, funds::DateNumber(DTPicker2_->date()));
            r.SetText(s::GuardianAddressLine1, b.Text20->text());
            r.SetText(s::GuardianAddressLine2, b.Text18->text());
            r.SetText(s::GuardianAddressLine3, b.Text24->text());
            r.SetText(s::GuardianCity, b.Text22->text());
            r.SetText(s::GuardianName, b.Text17->text());
            r.SetText(s::GuardianPAN, b.Text19->text());
            r.SetInt(s::GuardianPinCode, b.Text23->text().trimmed().toInt());
        }
        Hide();
    });
}

void frmMFDetails::ClearBoxes() {
    ensureLoaded();
    // The three tables have different lengths and so different array types; as spans they can go
    // through one loop.
    for (std::span<const DetailsRow> rows :
         {std::span<const DetailsRow>(kGuardianRows), std::span<const DetailsRow>(kNomineeRows),
          std::span<const DetailsRow>(kNomineeGuardianRows)}) {
        for (const DetailsRow& r : rows) {
            (boxes_.*r.box)->clear();
        }
    }
    for (QDateEdit* p : {DTPicker1_, DTPicker2_, DTPicker3_}) {
        // A picker cannot be empty, so the current day stands for no entry. Read as a birth date
        // it gives an age of 0, which the age checks treat as a minor.
        p->setDate(QDate::currentDate());
    }
    Hide();
}

void frmMFDetails::FillFromNominee(const notification::NomineeItem& item) {
    ensureLoaded();
    using N = pelk::records::InvestorNomineeRec;
    const Boxes& b = boxes_;
    // Pairs each box with its field in the delivered record. Nominee and nominee's guardian come
    // in one record, so both frames are filled in a single pass.
    const std::pair<QLineEdit*, char16_t * N::*> fields[] = {
        {b.Text20, &N::Text56}, {b.Text18, &N::Text60}, {b.Text22, &N::Text64},
        {b.Text2, &N::Text76},  {b.Text17, &N::Text52}, {b.Text19, &N::Text80},
        {b.Text23, &N::Text72}, {b.Text24, &N::Text68}, {b.Text29, &N::Text12},
        {b.Text31, &N::Text16}, {b.Text27, &N::Text20}, {b.Text1, &N::Text32},
        {b.Text30, &N::Text36}, {b.Text32, &N::Text8},  {b.Text26, &N::Text28},
        {b.Text25, &N::Text24}};
    for (const auto& [box, field] : fields) {
        // setText does not pass through the key filters, so delivered texts are neither
        // capitalised nor cut. The boxes stay open for changes.
        box->setText(item.text(field));
    }
    // Turns the record's date number into a display text and parses that. A number that gives no
    // proper dd/MM/yyyy text ends as an invalid QDate, which the tests below look for.
    const auto date = [](int32_t n) {
        return QDate::fromString(modStrings::DispDate(n), QStringLiteral("dd/MM/yyyy"));
    };
    // Without a usable date the picker keeps the one it shows. ClearBoxes sets the pickers to
    // today, so a date from an earlier nominee stays unless that has been called.
    if (date(item.raw.Int4).isValid()) {
        DTPicker2_->setDate(date(item.raw.Int4));
    }
    if (date(item.raw.Int0).isValid()) {
        DTPicker1_->setDate(date(item.raw.Int0));
    }
}

void frmMFDetails::KeyPress(int16_t& keyAscii) {
    // 27 is Esc. It acts as Cancel does: nothing is stored, and the typed texts remain.
    if (keyAscii == 27) {
        Hide();
    }
}

void frmMFDetails::QueryUnload(bool& cancel, forms::UnloadMode) {
    HideUnlessQuitting(*this, cancel);
}

// ---- joint holders --------------------------------------------------------------------------

frmMFJoint::frmMFJoint() : forms::VbForm(QStringLiteral("frmMFJoint")) {
    // Shown modeless beside the order window: a framed window of the workspace, clear of the
    // menus and the docked strips.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setCaption(QStringLiteral("Joint Details"));
    setKeyPreview(true);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis1"));
    Column(*grid_, "Sal", "Salutation", 70);
    Column(*grid_, "JointName", "Joint Name", 220);
    Column(*grid_, "AppPan", "PAN", 120);
    grid_->table().setKeyField(QStringLiteral("AppPan"));
    grid_->table().open();
    Place(grid_, 60, 60, 6600, 2200);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    Place(ok, 4300, 2340, 1100, 340);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    Place(cancel, 5520, 2340, 1100, 340);
    // OK passes on the table's current record, while Cancel leaves the ticket as it is.
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Hide(); });
    resize(Px(6740), Px(2780));
}

void frmMFJoint::Load() {
    grid_->table().clearRows();
    funds::ScaleDialogToScreen(*this);
}

void frmMFJoint::TakeDeliveredHolder(const notification::JointItem& item, int32_t logType) {
    // Load empties the table, so it has to run before the row is added; a later first load would
    // wipe the delivered holder.
    ensureLoaded();
    // A delivery does not bring up the window, and it hides one that is open. The rows gather
    // unseen until the dialog is shown.
    Hide();
    refdata::Settings().WriteLog(
        logType, 1,
        QStringLiteral("Joint Name   ") + item.text(&pelk::records::InvestorJointRec::JointName));
    refdata::Settings().WriteLog(
        logType, 1,
        QStringLiteral("Joint PAN   ") + item.text(&pelk::records::InvestorJointRec::AppPan));
    RandomAddRowsToGrid(item);
}

// Adds one row per call without looking for a holder already listed, so rows from an earlier
// investor must be removed by Reset first.
void frmMFJoint::RandomAddRowsToGrid(const notification::JointItem& item) {
    const QString name = item.text(&rec::InvestorJointRec::JointName);
    const QString pan = item.text(&rec::InvestorJointRec::AppPan);
    grid::MemTable& t = grid_->table();
    // The bracket of beginUpdate and endUpdate holds back the view until the row is complete. Each
    // begin needs its end, so a return added between them would leave the table suspended.
    t.beginUpdate();
    t.append();
    t.setFieldByName(QStringLiteral("AppPan"), pan);
    t.setFieldByName(QStringLiteral("Sal"), item.text(&rec::InvestorJointRec::Sal));
    t.setFieldByName(QStringLiteral("JointName"), name);
    // The order window learns of the holder as the row is built, without waiting for OK in this
    // dialog.
    forms::FormRegistry::Get<frmFundOrders>().ShowJointHolder(name, pan);
    t.post();
    t.endUpdate();
}

std::optional<frmMFJoint::Holder> frmMFJoint::HolderAt(int row) {
    grid::MemTable& t = grid_->table();
    // Rows count from 0: with two holders 0 and 1 are answered and 2 gives nothing, so a caller
    // can go upwards until the result is empty. A row below 0 must not be passed.
    if (row >= t.recordCount()) {
        return std::nullopt;
    }
    // Reading a holder moves the table's current record. Command1_Click takes that same record as
    // the chosen one, so a call to this method while the dialog is open changes what OK will pass
    // on.
    t.setRecNo(row);
    return Holder{t.fieldByName(QStringLiteral("JointName")).toString(),
                  t.fieldByName(QStringLiteral("AppPan")).toString()};
}

// Tells how many holders have been delivered since the table was last emptied; HolderAt accepts
// the rows below this number.
int frmMFJoint::HolderCount() const {
    return grid_->table().recordCount();
}

void frmMFJoint::Reset() {
    // Hidden first, so the user does not see the list go empty.
    Hide();
    grid_->table().clearRows();
}

void frmMFJoint::Command1_Click() {
    grid::MemTable& t = grid_->table();
    // An empty table has no current record to read; OK then closes the window without telling the
    // ticket anything.
    if (t.recordCount() > 0) {
        forms::FormRegistry::Get<frmMFTxns>().TakeJointHolder(
            t.fieldByName(QStringLiteral("JointName")).toString(),
            t.fieldByName(QStringLiteral("AppPan")).toString());
    }
    Hide();
}

void frmMFJoint::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        Hide();
    }
}

void frmMFJoint::QueryUnload(bool& cancel, forms::UnloadMode) {
    HideUnlessQuitting(*this, cancel);
}

// ---- current holdings -----------------------------------------------------------------------

frmMFCurrentHold::frmMFCurrentHold() : forms::VbForm(QStringLiteral("frmMFCurrentHold")) {
    // Shown modeless beside the order window: a framed window of the workspace, clear of the
    // menus and the docked strips.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setCaption(QStringLiteral("Current Holdings"));
    setKeyPreview(true);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdHold"));
    Column(*grid_, "SName", "Scheme Name", 260);
    Column(*grid_, "UHeld", "No. of Units", 90);
    Column(*grid_, "FAcc", "Folio Account", 120);
    Column(*grid_, "BName", "Bank Name", 140);
    Column(*grid_, "BAcc", "Investor Bank Account", 150);
    // Added to the table directly and not through Column: the value is a number, and it gets no
    // grid column at all.
    grid_->table().addField(QStringLiteral("Hold"), grid::FieldKind::Int32);
    // This column and the three after it are filled with each holding but not shown. They keep the
    // joint holders' PANs and names with the row they belong to.
    Column(*grid_, "AppPan2", "App2", 64, false);
    Column(*grid_, "AppPan3", "App3", 64, false);
    Column(*grid_, "Joint1", "Joint1", 64, false);
    Column(*grid_, "Joint2", "Joint2", 64, false);
    grid_->table().open();
    Place(grid_, 0, 0, 11800, 2400);
    resize(Px(11800), Px(2400));
}

// The way to drop one investor's holdings before the next one's arrive, since neither loading nor
// adding rows empties the table.
void frmMFCurrentHold::Reset() {
    Hide();
    grid_->table().clearRows();
}

void frmMFCurrentHold::Load() {
    // Unlike the joint dialog's Load, this one leaves the rows alone, so holdings that were added
    // before the window was loaded are still there when it is shown.
    funds::ScaleDialogToScreen(*this);
}

void frmMFCurrentHold::RandomAddRowsToGrid(const notification::HoldingItem& item) {
    using H = rec::HoldingRowRec;
    grid::MemTable& t = grid_->table();
    // Views wait until endUpdate, so a row does not appear half filled. The fields have to be set
    // between append and post, which completes the record.
    t.beginUpdate();
    t.append();
    t.setFieldByName(QStringLiteral("SName"), item.text(&H::SchemeName));
    t.setFieldByName(QStringLiteral("UHeld"), item.text(&H::UnitsHeld));
    t.setFieldByName(QStringLiteral("FAcc"), item.text(&H::AccountNo));
    t.setFieldByName(QStringLiteral("BName"), item.text(&H::BankName));
    t.setFieldByName(QStringLiteral("BAcc"), item.text(&H::MFBankAcNo));
    // Taken from the raw record as a number, to suit the Int32 field; the other values are texts.
    t.setFieldByName(QStringLiteral("Hold"), item.raw.HoldingType);
    t.setFieldByName(QStringLiteral("AppPan2"), item.text(&H::AppPan2));
    t.setFieldByName(QStringLiteral("AppPan3"), item.text(&H::AppPan3));
    t.setFieldByName(QStringLiteral("Joint1"), item.text(&H::JointName1));
    t.setFieldByName(QStringLiteral("Joint2"), item.text(&H::JointName2));
    t.post();
    t.endUpdate();
}

void frmMFCurrentHold::KeyPress(int16_t& keyAscii) {
    // Esc hides the window and keeps the rows, so the same holdings are there when it is shown
    // again.
    if (keyAscii == 27) {
        Hide();
    }
}

void frmMFCurrentHold::QueryUnload(bool& cancel, forms::UnloadMode) {
    HideUnlessQuitting(*this, cancel);
}
