#include "core/prompt/frmInputBox.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowTools.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbString.h"

namespace pelkcore {

void RegisterFrmInputBox() {
    forms::FormRegistry::Register<frmInputBox>(QStringLiteral("frmInputBox"));
}

}  // namespace pelkcore

namespace {

// Design sizes in twips: the client area, the prompt and the input's place below it.
constexpr int kClientWidth = 5355;
constexpr int kClientHeight = 1800;
constexpr int kPromptLeft = 120;
constexpr int kPromptTop = 120;
constexpr int kPromptWidth = 4095;
constexpr int kPromptHeight = 1215;
constexpr int kInputTop = 1360;
constexpr int kInputWidth = 5090;
constexpr int kInputHeight = 285;
constexpr int kMaxTyped = 10;
// The stock box takes one line of text.
constexpr int kStockMaxTyped = 254;

int Px(double twips) {
    return forms::Twips::toPx(twips);
}

}  // namespace

frmInputBox::frmInputBox() : forms::VbForm(QStringLiteral("frmInputBox")) {
    setWindowFlags(Qt::Dialog);
    // A fixed dialog frame: a close box, no minimise or maximise, under openbox too.
    forms::NoMinMaxButtons(this);
    setCaption(QStringLiteral("InputBox"));
    setKeyPreview(true);

    lblPrompt_ = new QLabel(this);
    lblPrompt_->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt_->setWordWrap(true);
    lblPrompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtInput_ = new QLineEdit(this);
    txtInput_->setObjectName(QStringLiteral("txtInput"));
    txtInput_->setMaxLength(kMaxTyped);
    // The clipboard would bypass the name filter.
    txtInput_->setContextMenuPolicy(Qt::NoContextMenu);
    const char* captions[] = {"&OK", "&Cancel"};
    for (size_t i = 0; i < cmdButton_.size(); ++i) {
        cmdButton_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButton_[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
    }
    cmdButton_[0]->setDefault(true);
    cmdButton_[0]->setAutoDefault(true);
    forms::Twips::Place(lblPrompt_, kPromptLeft, kPromptTop, kPromptWidth, kPromptHeight);
    forms::Twips::Place(txtInput_, kPromptLeft, 1335, kInputWidth, kInputHeight);
    forms::Twips::Place(cmdButton_[0], 4300, 145, 910, 335);
    forms::Twips::Place(cmdButton_[1], 4300, 560, 910, 335);
    setFixedSize(Px(kClientWidth), Px(kClientHeight));
    setTabOrder(txtInput_, cmdButton_[0]);
    setTabOrder(cmdButton_[0], cmdButton_[1]);

    connect(cmdButton_[0], &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdButton_[1], &QPushButton::clicked, this, [this] { cancel(); });
    onKeyPress(txtInput_, [this](int16_t& key) {
        if (stock_) {
            return;
        }
        const int16_t limit = funds::AllowDigitsInName() ? 10 : 100;
        funds::frmMFTxns::ValidateName(key, txtInput_->text(), limit);
    });
}

void frmInputBox::Display() {
    ensureLoaded();
    prepared_ = false;
    prepare();
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.center() - rect().center());
        }
    }
    prompt::Prompt().showModal(*this);
}

void frmInputBox::Load() {
    forms::ScaleFormToScreen(*this);
}

void frmInputBox::Activate() {
    prepare();
}

// The activation work, once per Display: a longer prompt grows the box and moves the input
// down; the next shorter one shrinks it back. The design's twips follow the screen as the
// load scaled the rest of the box.
void frmInputBox::prepare() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    if (password_) {
        txtInput_->setEchoMode(QLineEdit::Password);
        txtInput_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    txtInput_->setMaxLength(stock_ ? kStockMaxTyped : kMaxTyped);
    txtInput_->setContextMenuPolicy(stock_ ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    lblPrompt_->setText(prompt_);
    setCaption(title_);
    txtInput_->setText(default_);
    const double h = forms::ScaleRatioX();
    const double v = forms::ScaleRatioY();
    const auto across = [h](int twips) { return Px(twips * h); };
    const auto down = [v](int twips) { return Px(twips * v); };
    const int widthPx = across(kPromptWidth);
    const int textPx = std::max(lblPrompt_->heightForWidth(widthPx), 0);
    const int extraPx = std::max(0, textPx - down(kPromptHeight));
    lblPrompt_->setGeometry(across(kPromptLeft), down(kPromptTop), widthPx, textPx);
    txtInput_->setGeometry(across(kPromptLeft), down(kInputTop) + extraPx, across(kInputWidth),
                           down(kInputHeight));
    setFixedSize(across(kClientWidth), down(kClientHeight) + extraPx);
    txtInput_->setSelection(0, static_cast<int>(txtInput_->text().size()));
    txtInput_->setFocus();
}

void frmInputBox::ok() {
    buttonClicked_ = 1;
    if (stock_) {
        Hide();
        return;
    }
    if (vb::Trim(txtInput_->text()).isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter a Valid Name"));
        txtInput_->setFocus();
        return;
    }
    funds::AllowDigitsInName() = false;
    Hide();
}

// Cancel, Escape and the close box all leave the name filter as OK does, so that no other name
// box goes on taking digits.
void frmInputBox::cancel() {
    buttonClicked_ = 2;
    if (!stock_) {
        funds::AllowDigitsInName() = false;
    }
    Hide();
}

void frmInputBox::KeyDown(int16_t& keyCode, int16_t /*shift*/) {
    if (keyCode == forms::vbKeyEscape) {
        keyCode = 0;
        cancel();
    } else if (keyCode == forms::vbKeyReturn) {
        // Enter presses the default button, or the button that has the focus.
        keyCode = 0;
        if (focusWidget() == cmdButton_[1]) {
            cancel();
        } else {
            ok();
        }
    }
}

void frmInputBox::QueryUnload(bool& /*cancel*/, forms::UnloadMode mode) {
    if (mode == forms::UnloadMode::ControlMenu) {
        buttonClicked_ = 2;
        if (!stock_) {
            funds::AllowDigitsInName() = false;
        }
    }
}
