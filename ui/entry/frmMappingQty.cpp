#include "entry/frmMappingQty.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LaidOutForms.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/VbNumber.h"
#include "entry/EntryDefaultsFile.h"
#include "entry/EntryRules.h"
#include "entry/frmEntrySet.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_entry {

void RegisterFrmMappingQty() {
    modules::RegisterWindow<frmMappingQty>(QStringLiteral("frmMappingQty"));
}

}  // namespace pelkui_entry

namespace {

namespace pr = prompt;

constexpr int kKeys = 26;

// Line 1 from the live defaults; values 22 to 27 from the defaults window's boxes.
QStringList LineOneFromDefaults() {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const auto n = [](int32_t v) { return QString::number(v); };
    // These 22 entries fill positions 0 to 21, which is why the loop below goes on at 22. An entry
    // added or dropped here must move that start with it, or the values after it land in the wrong
    // places.
    QStringList values = {
        mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(d.DefaultExchange)),
        d.DefaultOrderType,
        d.DefaultValidity,
        d.DefaultSegment,
        n(d.IncrementQty),
        n(d.EquityOrderQty),
        n(d.OrderPreview),
        n(d.RetainAccountCode),
        n(d.RetainOfficeId),
        n(d.SplitBook),
        n(d.BuySellColour),
        n(d.RetainSymbol),
        n(d.AlertPopups),
        d.OfficeId.trimmed(),
        n(d.LockMinutes),
        n(d.MessageFontSize),
        n(d.MarginSummary),
        n(d.DepthSplit),
        n(d.ClassicIndexView),
        n(d.RetainEquityQty),
        n(d.DerivativeLots),
        n(d.SettlorIdOn)};
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    // FileValues reads the boxes, so the defaults window must be loaded even if nobody has opened
    // it in this run.
    set.ensureLoaded();
    const QStringList fromBoxes = set.FileValues();
    for (int i = 22; i < entry::kDefaultsValues; ++i) {
        values << fromBoxes[i];
    }
    return values;
}

}  // namespace

frmMappingQty::frmMappingQty() : forms::VbForm(QStringLiteral("frmMappingQty")) {
    setCaption(QStringLiteral("Qty Shortcuts: - Key-Value Mappings"));
    // Centred over the workspace, so that its message boxes, centred over it, are too.
    setOpensInsideWorkspace(true);
    auto* grid = new QGridLayout(this);
    cmbKey_ = new forms::VbComboBox(this);
    cmbKey_->setObjectName(QStringLiteral("cmbKey"));
    cmbKey_->setDropDownList(true);
    cmbQuantity_ = new forms::VbComboBox(this);
    cmbQuantity_->setObjectName(QStringLiteral("cmbQuantity"));
    cmbQuantity_->setDropDownList(true);
    cmdApply_ = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply_->setObjectName(QStringLiteral("cmdApply"));
    Command1_ = new QPushButton(QStringLiteral("&Close"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    grid->addWidget(new QLabel(QStringLiteral("Key"), this), 0, 0);
    grid->addWidget(cmbKey_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quantity"), this), 1, 0);
    grid->addWidget(cmbQuantity_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdApply_);
    buttons->addWidget(Command1_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    cmbKey_->onClick([this] { cmbKey_Click(); });
    cmbQuantity_->onClick([this] { cmbQuantity_Click(); });
    connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    onKeyPress(cmbKey_, [this](int16_t& k) {
        if (k == 13) {
            cmbQuantity_->setFocus();
        }
    });
    onKeyPress(cmbQuantity_, [this](int16_t& k) {
        if (k == 13) {
            cmdApply_->setFocus();
        }
    });
}

void frmMappingQty::Load() {
    err::Guard(QStringLiteral("frmMappingQty.Form_Load()"), [&] {
        cmbKey_->Clear();
        // The rows follow the alphabet from 0, so a row number is also the key's index in
        // working_: A is 0, B is 1, Z is 25.
        for (char c = 'A'; c <= 'Z'; ++c) {
            cmbKey_->AddItem(QString(QLatin1Char(c)));
        }
        cmbQuantity_->Clear();
        // The blank row takes index 0, so that a quantity's row number is the digit stored for it:
        // a stored 3 selects ShortcutQuantity(3).
        cmbQuantity_->AddItem(QString());
        for (int i = 1; i <= 6; ++i) {
            cmbQuantity_->AddItem(QString::number(entry::ShortcutQuantity(i)));
        }
        // Filling and resetting the lists is no choice of the user's, so the reset to -1 must not
        // run the click handlers.
        const QSignalBlocker a(cmbKey_);
        const QSignalBlocker b(cmbQuantity_);
        cmbKey_->setCurrentIndex(-1);
        cmbQuantity_->setCurrentIndex(-1);
        forms::ScaleLaidOutForm(*this);
    });
}

void frmMappingQty::Activate() {
    if (!prepared_) {
        Form_Activate();
    }
}

void frmMappingQty::hideEvent(QHideEvent* event) {
    // Makes the next Activate prepare the dialog again; without it the next showing would go on
    // with the old working copy.
    prepared_ = false;
    forms::VbForm::hideEvent(event);
}

void frmMappingQty::Form_Activate() {
    // Set before the work starts, so that an activation arriving while it runs, after an error box
    // for instance, does not start it over.
    prepared_ = true;
    err::Guard(QStringLiteral("frmMappingQty.Form_Activate()"), [&] {
        auto& set = forms::FormRegistry::Get<frmEntrySet>();
        // Must come before the split below, which takes its text from the shared defaults that
        // this call refreshes.
        set.MapKeyDefaults();
        // Its top edge one own height below the top of the screen, frame included.
        const QRect screenArea = screen()->geometry();
        move(frameGeometry().x(), screenArea.top() + frameGeometry().height());
        cmdApply_->setEnabled(false);
        working_ = mdlMain::OrderEntryDefaults().QuantityShortcuts.split(QLatin1Char('|'));
        // The dialog is kept between showings: drop what the last one left selected, so that
        // a key picked and never applied does not show again.
        {
            const QSignalBlocker a(cmbKey_);
            const QSignalBlocker b(cmbQuantity_);
            cmbKey_->setCurrentIndex(-1);
            cmbQuantity_->setCurrentIndex(-1);
        }
        // Looks for the first bound key: a line starting 0|0|3 stops at 2, the letter C. With 26
        // zeros no key is selected and Apply stays disabled. A list that runs out before a bound
        // key is found raises the subscript error.
        for (int key = 0; key < kKeys; ++key) {
            if (key >= working_.size()) {
                err::Raise(err::kSubscriptOutOfRange);
            }
            if (working_[key].trimmed() != QLatin1String("0")) {
                // The blockers above are out of scope by now, so this selection can reach
                // cmbKey_Click, which fills in the quantity.
                cmbKey_->setListIndex(key);
                return;
            }
        }
    });
}

void frmMappingQty::cmbKey_Click() {
    err::Guard(QStringLiteral("frmMappingQty.cmbKey_Click()"), [&] {
        const int key = cmbKey_->ListIndex();
        if (key < 0) {
            return;
        }
        const QString value = key < working_.size() ? working_[key].trimmed() : QString();
        // An entry that is blank or beyond the end of a short list counts as 0. A number outside 0
        // to 6 is shown as the blank row too, so a stored 7 selects row 0.
        const int index = value.isEmpty() ? 0 : static_cast<int>(vb::CLng(vb::Val(value)));
        const QSignalBlocker blocker(cmbQuantity_);
        cmbQuantity_->setCurrentIndex(index >= 0 && index <= 6 ? index : 0);
        cmdApply_->setEnabled(true);
    });
}

void frmMappingQty::cmbQuantity_Click() {
    cmdApply_->setEnabled(cmbKey_->ListIndex() >= 0);
}

void frmMappingQty::cmdApply_Click() {
    err::Guard(QStringLiteral("frmMappingQty.Command1_Click()"), [&] {
        // Catches the blank row, 0, as well as no selection, -1, so a stored entry is always 1 to
        // 6 here.
        if (cmbQuantity_->ListIndex() <= 0) {
            pr::MsgBox(QStringLiteral("Select quantity for this shortcut."), pr::vbCritical,
                       QStringLiteral("Number Shortcuts"));
            return;
        }
        const int key = cmbKey_->ListIndex();
        // Fills a short list with unbound entries up to the key: Z, index 25, on a list of 10
        // brings it to 26.
        while (working_.size() <= key) {
            working_ << QStringLiteral("0");
        }
        // Stores the row number, not the quantity, and in the working copy alone; Command1_Click
        // writes the file.
        working_[key] = QString::number(cmbQuantity_->ListIndex());
        pr::MsgBox(QStringLiteral("Quantity - Shortcut Key Change saved."), pr::vbInformation);
    });
}

bool frmMappingQty::Command1_Click() {
    bool written = false;
    err::Guard(QStringLiteral("frmMappingQty.Command1_Click()"), [&] {
        const QString line = entry::NormaliseShortcuts(working_.join(QLatin1Char('|')));
        mdlMain::OrderEntryDefaults().QuantityShortcuts = line;
        QString why;
        if (!entry::WriteDefaultsFile(LineOneFromDefaults(), line, &why)) {
            // Raising leaves the block before written is set and before Hide, so the dialog stays
            // open with the edits still in working_.
            err::Raise(err::kPathFileAccess, why);
        }
        written = true;
        // Tells QueryUnload that this hiding is the close already under way, so that it does not
        // write a second time.
        closing_ = true;
        Hide();
        closing_ = false;
    });
    return written;
}

void frmMappingQty::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    // Only the user's close box on the shown dialog is his Close. The program's own unload at a
    // log-off or a quit writes nothing: line 1 comes from the session's defaults, and the file
    // is the whole installation's, so it would put this user's defaults over another's.
    if (forms::FormRegistry::Quitting() || closing_ || mode != forms::UnloadMode::ControlMenu ||
        !Visible()) {
        return;
    }
    // The unload is refused either way: Command1_Click hides the dialog after a good write and
    // leaves it open after a failed one.
    cancel = true;
    Command1_Click();
}
