/*
 * Collects the applicant's personal details and those of two joint applicants, and writes them to
 * the shared order record from ipo::IpoOrder. The boxes are filled by hand, or by FormUpdate and
 * FormUpdateDP from the investor's data. OK checks each block that has any text and overwrites its
 * slots in the record, while CarryShown fills only the slots still empty and checks nothing. The
 * form is hidden rather than destroyed, so its boxes keep their text between showings until Cancel
 * or ResetAll clears them.
 */
#include "ipo/frmIPODetails.h"

#include <QDate>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/vb/modStrings.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoLayout.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOOrderPreview.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"

namespace {

using namespace ipo::layout;
namespace s = ipo::slot;
namespace rec = pelk::records;

}  // namespace

namespace pelkui_ipo {

void RegisterFrmIPODetails() {
    modules::RegisterWindow<frmIPODetails>(QStringLiteral("frmIPODetails"));
}

}  // namespace pelkui_ipo

namespace {

// The order matters: FormUpdate uses a letter's position in kOccupationCodes as the index in this
// list. "P" is at position 3, which selects "Professional". A new occupation needs its letter at
// the same place.
const QStringList kOccupations{"Employed",     "Self Employed", "Business",
                               "Professional", "House Wife",    "Others"};
const QString kOccupationCodes = QStringLiteral("ESBPHO");

// A box holding nothing but spaces counts as empty.
bool Blank(const QLineEdit* e) {
    return e->text().trimmed().isEmpty();
}

}  // namespace

// Builds every control and wires the key filters and buttons. Positions are in twips, relative to
// the area a control sits in. The drop-down lists stay empty until Load fills them.
frmIPODetails::frmIPODetails() : forms::VbForm(QStringLiteral("frmIPODetails")) {
    setCaption(QStringLiteral("IPO"));
    // Shown modally, a dialog over the entry window.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    setKeyPreview(true);
    QFrame* personal = Area(this, "Frame1", QStringLiteral("Personal Details"), 60, 60, 8400, 3660);
    CaptionLabel(personal, QStringLiteral("Middle Name"), 120, 400, 2200);
    Text3_ = Edit(personal, "Text3", 2350, 370, 1900);
    CaptionLabel(personal, QStringLiteral("Last Name"), 4350, 400, 1700);
    Text2_ = Edit(personal, "Text2", 6100, 370, 2150);
    CaptionLabel(personal, QStringLiteral("Father/Husband Name"), 120, 780, 2200);
    Text4_ = Edit(personal, "Text4", 2350, 750, 5900);
    CaptionLabel(personal, QStringLiteral("Address1"), 120, 1160, 2200);
    edtAddress1_ = Edit(personal, "edtAddress1", 2350, 1130, 5900);
    CaptionLabel(personal, QStringLiteral("Address2"), 120, 1540, 2200);
    edtAddress2_ = Edit(personal, "edtAddress2", 2350, 1510, 5900);
    CaptionLabel(personal, QStringLiteral("Address3"), 120, 1920, 2200);
    edtAddress3_ = Edit(personal, "edtAddress3", 2350, 1890, 5900);
    CaptionLabel(personal, QStringLiteral("City"), 120, 2300, 2200);
    Text6_ = Edit(personal, "Text6", 2350, 2270, 1900);
    CaptionLabel(personal, QStringLiteral("Country"), 4350, 2300, 1700);
    Text7_ = Edit(personal, "Text7", 6100, 2270, 2150);
    CaptionLabel(personal, QStringLiteral("State"), 120, 2680, 2200);
    Text13_ = Edit(personal, "Text13", 2350, 2650, 1900);
    CaptionLabel(personal, QStringLiteral("PinCode"), 4350, 2680, 1700);
    Text9_ = Edit(personal, "Text9", 6100, 2650, 2150);
    CaptionLabel(personal, QStringLiteral("Date Of Birth (MM/DD/YYYY) "), 120, 3060, 2200);
    DetDTDOB_ = new QDateEdit(personal);
    DetDTDOB_->setObjectName(QStringLiteral("DetDTDOB"));
    DetDTDOB_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    DetDTDOB_->setCalendarPopup(true);
    Put(DetDTDOB_, 2350, 3030, 1900, 315);
    CaptionLabel(personal, QStringLiteral("Occupation"), 4350, 3060, 1700);
    cmbOccupation_ = Combo(personal, "cmbOccupation", 6100, 3030, 2150);
    CaptionLabel(personal, QStringLiteral("Email Id"), 120, 3400, 2200);
    edtEmailid_ = Edit(personal, "edtEmailid", 2350, 3370, 5900);
    // The last row ends at 3370 + 315 = 3685 twips, below the 3660 the area was made with. At 3780
    // it fits, and the area ends at 3840, still above the joint block at 3900.
    personal->setFixedHeight(forms::Twips::toPx(3780));

    QFrame* joint =
        Area(this, "Frame2", QStringLiteral("Joint Applicant Details"), 60, 3900, 8400, 1900);
    CaptionLabel(joint, QStringLiteral("Applicant2 Salutation"), 120, 400, 2200);
    Combo2_ = Combo(joint, "Combo2", 2350, 370, 1900);
    CaptionLabel(joint, QStringLiteral("Applicant2 Name"), 120, 780, 2200);
    edtApplicaant2Name_ = Edit(joint, "edtApplicaant2Name", 2350, 750, 1900);
    CaptionLabel(joint, QStringLiteral("PAN"), 120, 1160, 2200);
    edtPAN2_ = Edit(joint, "edtPAN2", 2350, 1130, 1900);
    CaptionLabel(joint, QStringLiteral("Applicant3 Salutation"), 4350, 400, 1700);
    Combo3_ = Combo(joint, "Combo3", 6100, 370, 2150);
    CaptionLabel(joint, QStringLiteral("Applicant3 Name"), 4350, 780, 1700);
    edtApplicaant3Name_ = Edit(joint, "edtApplicaant3Name", 6100, 750, 2150);
    CaptionLabel(joint, QStringLiteral("PAN"), 4350, 1160, 1700);
    edtPAN3_ = Edit(joint, "edtPAN3", 6100, 1130, 2150);
    Command1_ = new QPushButton(QStringLiteral("OK"), joint);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Put(Command1_, 5950, 1470, 1100, 360);
    Command2_ = new QPushButton(QStringLiteral("Cancel"), joint);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Put(Command2_, 7150, 1470, 1100, 360);
    // The width is the 8400 of the areas with a margin of 60 on each side; the height takes in the
    // joint block, which ends at 3900 + 1900 = 5800.
    resize(forms::Twips::toPx(8520), forms::Twips::toPx(5880));

    // Ties a name filter to a box, with n as the number handed to it. Box and number are captured
    // by value, because the handler runs long after this call has returned. The key goes by
    // reference, so the filter can change it.
    const auto name = [this](QLineEdit* e, int n) {
        onKeyPress(e, [e, n](int16_t& k) {
            funds::frmMFTxns::ValidateName(k, e->text(), static_cast<int16_t>(n));
        });
    };
    name(Text3_, 20);
    name(Text2_, 20);
    name(Text4_, 20);
    name(Text6_, 11);
    name(Text7_, 15);
    name(Text13_, 11);
    name(edtApplicaant2Name_, 20);
    name(edtApplicaant3Name_, 20);
    for (QLineEdit* e : {edtAddress1_, edtAddress2_, edtAddress3_}) {
        onKeyPress(e, [e](int16_t& k) { ipo::ValidateAddress(k, e->text()); });
    }
    onKeyPress(Text9_, [this](int16_t& k) { ipo::ValidateNumber(k, Text9_->text(), 6); });
    onKeyPress(edtEmailid_, [this](int16_t& k) { ipo::ValidateEmail(k, edtEmailid_->text()); });
    for (QLineEdit* e : {edtPAN2_, edtPAN3_}) {
        onKeyPress(e, [e](int16_t& k) { funds::frmMFTxns::ValidateAlphaNo(k, e->text(), 22); });
    }
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The lists are cleared before they are filled, so a second load doesn't double their rows. Each
// list starts on its first row and the date on today, which means these controls hold a value
// before the user has touched them.
void frmIPODetails::Load() {
    cmbOccupation_->Clear();
    for (const QString& o : kOccupations) {
        cmbOccupation_->AddItem(o);
    }
    cmbOccupation_->setListIndex(0);
    for (forms::VbComboBox* c : {Combo2_, Combo3_}) {
        c->Clear();
        for (const char* t : {"Mr.", "Mrs.", "Ms."}) {
            c->AddItem(QString::fromLatin1(t));
        }
        c->setListIndex(0);
    }
    DetDTDOB_->setDate(QDate::currentDate());
    funds::ScaleToScreen(*this);
}

void frmIPODetails::KeyPress(int16_t& keyAscii) {
    // 27 is Escape. Setting the key to 0 uses it up, and hiding leaves the typed text in the
    // boxes, unlike Cancel.
    if (keyAscii == 27) {
        keyAscii = 0;
        Hide();
    }
}

// Gives other windows the one shared form with Load already run, so its lists are filled before
// they touch it.
frmIPODetails& frmIPODetails::Loaded() {
    auto& d = forms::FormRegistry::Get<frmIPODetails>();
    d.ensureLoaded();
    return d;
}

// Shows the message, then moves the focus to the box at fault. Pass null to leave the focus where
// it is. A disabled box is passed over, since it can't take the focus; FormUpdate disables the
// boxes it fills.
bool frmIPODetails::Fail(QWidget* focus, const QString& text) {
    prompt::MsgBox(text, prompt::vbOKOnly);
    if (focus != nullptr && focus->isEnabled()) {
        focus->setFocus();
    }
    return false;
}

bool frmIPODetails::FailPan(const QString& text) {
    prompt::MsgBox(text, prompt::vbInformation, QStringLiteral("Valid PAN is required"));
    return false;
}

// The length is tested with and without outer spaces, so nine characters and a space are refused
// although they make ten.
bool frmIPODetails::ValidPan(const QString& pan) {
    if (pan.size() != 10 || pan.trimmed().size() != 10) {
        return false;
    }
    // ValidatePanNumber reports through this shared flag, not a return value. Without the reset, a
    // failure left by an earlier check would reject a good PAN.
    funds::PanErrorFlag() = 0;
    funds::frmMFTxns::ValidatePanNumber(pan);
    return funds::PanErrorFlag() == 0;
}

// One filled box is enough to make the block count, and Command1_Click then asks for its required
// fields. With none filled the whole block is optional and is not written.
bool frmIPODetails::PersonalGiven() const {
    // The lists and the date picker alone never make the personal block apply.
    for (QLineEdit* e : {Text3_, Text2_, Text4_, edtAddress1_, edtAddress2_, edtAddress3_, Text6_,
                         Text7_, Text13_, Text9_, edtEmailid_}) {
        if (!Blank(e)) {
            return true;
        }
    }
    return false;
}

// The two salutation lists are left out because Load preselects "Mr." in both, which would make
// joint applicants seem given every time.
bool frmIPODetails::JointGiven() const {
    for (QLineEdit* e : {edtApplicaant2Name_, edtApplicaant3Name_, edtPAN2_, edtPAN3_}) {
        if (!Blank(e)) {
            return true;
        }
    }
    return false;
}

// With emptyOnly, a slot that already holds something is kept: a city stored earlier survives
// whatever Text6_ shows. Without it, the boxes replace what the record holds, empty boxes
// included.
void frmIPODetails::WritePersonal(funds::FundOrderRecord& r, bool emptyOnly) const {
    const auto text = [&](int slot, const QLineEdit* box) {
        if (!emptyOnly || r.TextOrEmpty(slot).isEmpty()) {
            r.SetText(slot, box->text());
        }
    };
    const auto number = [&](int slot, int32_t value) {
        // For numbers, 0 takes the place of empty text as the sign of an unfilled slot.
        if (!emptyOnly || r.Int(slot) == 0) {
            r.SetInt(slot, value);
        }
    };
    text(s::MiddleName, Text3_);
    text(s::LastName, Text2_);
    text(s::FatherOrHusbandsName, Text4_);
    text(s::AddressLine1, edtAddress1_);
    text(s::AddressLine2, edtAddress2_);
    text(s::AddressLine3, edtAddress3_);
    text(s::CityName, Text6_);
    text(s::CountryName, Text7_);
    text(s::State, Text13_);
    // toInt gives 0 for text that is no number, so an empty pincode box leaves the slot counting
    // as unfilled.
    number(s::PinCode, Text9_->text().trimmed().toInt());
    // Written in both modes, whatever emptyOnly says.
    r.SetText(s::AddressHomeFlag, QStringLiteral("Y"));
    text(s::EmailID, edtEmailid_);
    const QDate dob = DetDTDOB_->date();
    number(s::ApplicantDOB, ipo::DateNumber(dob.year(), dob.month(), dob.day()));
    if (!emptyOnly || r.TextOrEmpty(s::Occupation).isEmpty()) {
        r.SetText(s::Occupation, cmbOccupation_->Text());
    }
}

// Follows the same emptyOnly rule as WritePersonal. Callers test JointGiven first, because the
// preselected salutations would otherwise be written for applicants who don't exist.
void frmIPODetails::WriteJoint(funds::FundOrderRecord& r, bool emptyOnly) const {
    const auto text = [&](int slot, const QString& value) {
        if (!emptyOnly || r.TextOrEmpty(slot).isEmpty()) {
            r.SetText(slot, value);
        }
    };
    text(s::ApplicantName2, edtApplicaant2Name_->text());
    text(s::ApplicantPAN2, edtPAN2_->text());
    text(s::ApplicantSalutation2, Combo2_->Text());
    text(s::ApplicantName3, edtApplicaant3Name_->text());
    text(s::ApplicantPAN3, edtPAN3_->text());
    text(s::ApplicantSalutation3, Combo3_->Text());
}

// Brings over what the form shows even if OK was not pressed, for instance details that FormUpdate
// filled in. Values already in the record win, and no message is shown.
void frmIPODetails::CarryShown(funds::FundOrderRecord& r) {
    ensureLoaded();
    if (PersonalGiven()) {
        WritePersonal(r, true);
    }
    if (JointGiven()) {
        WriteJoint(r, true);
    }
}

// Each block is checked and written on its own, and the first failed check ends the click with the
// form still open. The personal block is stored before the joint one is checked, so a refusal
// there leaves the personal details in the record; the next OK overwrites them.
void frmIPODetails::Command1_Click() {
    ensureLoaded();
    funds::FundOrderRecord& r = ipo::IpoOrder();
    if (PersonalGiven()) {
        if (Blank(edtAddress1_)) {
            Fail(nullptr, QStringLiteral("Applicant Address1 cannot be empty"));
            return;
        }
        if (Blank(Text6_)) {
            Fail(Text6_, QStringLiteral("City cannot be empty"));
            return;
        }
        if (Blank(Text7_)) {
            Fail(Text7_, QStringLiteral("Country cannot be empty"));
            return;
        }
        if (Blank(Text9_)) {
            Fail(Text9_, QStringLiteral("Pincode cannot be empty"));
            return;
        }
        // Counted without outer spaces, so five digits and a space are refused.
        if (Text9_->text().trimmed().size() < 6) {
            Fail(nullptr, QStringLiteral("Pincode should be minimum 6 Digits long"));
            return;
        }
        WritePersonal(r, false);
    }
    // Any text in a joint box makes both names and both PANs required; a single joint applicant
    // doesn't pass these checks.
    if (JointGiven()) {
        if (Blank(edtApplicaant2Name_)) {
            Fail(edtApplicaant2Name_, QStringLiteral("Applicant Name2 cannot be empty"));
            return;
        }
        if (Blank(edtApplicaant3Name_)) {
            Fail(edtApplicaant3Name_, QStringLiteral("Applicant Name3 cannot be empty"));
            return;
        }
        if (Blank(edtPAN2_)) {
            Fail(edtPAN2_, QStringLiteral("Applicant2 PAN cannot be empty"));
            return;
        }
        if (!ValidPan(edtPAN2_->text())) {
            FailPan(QStringLiteral("Applicant2 PAN is Not a Valid PAN."));
            return;
        }
        if (Blank(edtPAN3_)) {
            Fail(edtPAN3_, QStringLiteral("Applicant3 PAN cannot be empty"));
            return;
        }
        if (!ValidPan(edtPAN3_->text())) {
            FailPan(QStringLiteral("Applicant3 PAN is Not a Valid PAN."));
            return;
        }
        WriteJoint(r, false);
    }
    // Reached only when each block was either untouched or complete.
    Hide();
}

void frmIPODetails::Command2_Click() {
    // Only enabled boxes are emptied. The ones FormUpdate filled are disabled, so the investor's
    // own details survive a Cancel. The order record is not touched here.
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        if (e->isEnabled()) {
            e->clear();
        }
    }
    Hide();
}

// Prepares the form for another investor: unlike Cancel, it also empties the boxes FormUpdate
// locked, and enables them again along with the date and the occupation list.
void frmIPODetails::ResetAll() {
    ensureLoaded();
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        e->clear();
        e->setEnabled(true);
    }
    Hide();
    DetDTDOB_->setEnabled(true);
    DetDTDOB_->setDate(QDate::currentDate());
    cmbOccupation_->setEnabled(true);
}

// Shows the investor's stored details and locks the controls that hold them, so they can't be
// edited here until ResetAll unlocks them. The joint applicants' boxes are left to FormUpdateDP.
void frmIPODetails::FormUpdate(const notification::InvestorDetailItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPODetails.FormUpdate"), [&] {
        using R = rec::InvestorDetailRec;
        // Takes a pointer to a record member, so one helper can copy any of the text fields into a
        // box and lock it.
        const auto set = [&item](QLineEdit* e, char16_t* R::*field) {
            e->setText(item.text(field));
            e->setEnabled(false);
        };
        set(Text3_, &R::Text12);
        set(Text2_, &R::Text16);
        set(Text6_, &R::Text24);
        set(Text7_, &R::Text32);
        // The stored number becomes text first and is then parsed as day, month, year. Text that
        // doesn't parse gives an invalid date, and the picker keeps the one it had.
        const QDate dob =
            QDate::fromString(modStrings::DispDate(item.raw.Int0), QStringLiteral("dd/MM/yyyy"));
        if (dob.isValid()) {
            DetDTDOB_->setDate(dob);
        }
        DetDTDOB_->setEnabled(false);
        set(edtEmailid_, &R::Text64);
        set(Text4_, &R::Text20);
        const QString code = item.text(&R::Text44).trimmed();
        // The length test is needed because indexOf finds an empty string at 0, which would turn a
        // missing code into "Employed"; a two-letter code such as "ES" would match there too. Any
        // other code leaves the selection alone.
        const qsizetype at = code.size() == 1 ? kOccupationCodes.indexOf(code) : -1;
        if (at >= 0) {
            cmbOccupation_->setListIndex(static_cast<int>(at));
        }
        cmbOccupation_->setEnabled(false);
        set(Text9_, &R::Text36);
        set(Text13_, &R::Text28);
        set(edtAddress1_, &R::Text72);
        set(edtAddress2_, &R::Text76);
        set(edtAddress3_, &R::Text80);
    });
}

// Takes one depository account of the investor: adds it to the entry window's lists, shows its
// joint holders here and passes their names to the preview. Each call adds a row and replaces the
// joint applicants, so after several accounts the last one's holders remain.
void frmIPODetails::FormUpdateDP(const notification::DpItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPODetails.FormUpdateDP"), [&] {
        using R = rec::InvestorDpRec;
        const QString dpId = item.text(&R::DepId);
        const QString entry = dpId + u'-' + item.text(&R::DepAccNo);
        auto& entryWindow = forms::FormRegistry::Get<frmIPOOrderEntry>();
        // Loaded before its controls are used, so that the rows go into lists that are ready.
        entryWindow.ensureLoaded();
        const ipo::EntryControls& c = entryWindow.controls();
        // An id starting with "IN" goes to the NSDL lists, any other to the CDSL ones. The account
        // and the participant's name are added together, so the rows of the paired lists
        // correspond.
        const bool nsdl = dpId.startsWith(QLatin1String("IN"));
        (nsdl ? c.cmbNSDL : c.cmbCDSL)->AddItem(entry);
        (nsdl ? c.cmbNSDLDPName : c.cmbCDSLDPName)->AddItem(item.text(&R::DepName));
        edtApplicaant2Name_->setText(item.text(&R::Text20));
        edtPAN2_->setText(item.text(&R::Text32));
        edtApplicaant3Name_->setText(item.text(&R::Text24));
        edtPAN3_->setText(item.text(&R::Text36));
        frmIPOOrderPreview& preview = frmIPOOrderPreview::Loaded();
        preview.Hide();
        preview.values().Label2->setText(edtApplicaant2Name_->text());
        preview.values().Label3->setText(edtApplicaant3Name_->text());
        // Copies whatever the address box holds at this moment, so the preview gets the investor's
        // address only if FormUpdate ran before this.
        preview.values().Label4->setText(edtAddress1_->text());
    });
}
