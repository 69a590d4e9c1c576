#include "core/keyfilters/KeyFilters.h"

namespace funds {
namespace {

constexpr int16_t kBackspace = 8;
constexpr int16_t kSpace = 32;
constexpr int16_t kFullStop = 46;

bool IsLetter(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

bool IsDigit(int code) {
    return code >= '0' && code <= '9';
}

bool HasFullStop(const QString& text) {
    return text.contains(QLatin1Char('.'));
}

}  // namespace

bool& AllowDigitsInName() {
    static bool flag = false;
    return flag;
}

int16_t& PanErrorFlag() {
    static int16_t flag = 0;
    return flag;
}

void frmMFTxns::ValidateNumber(int16_t& Key, const QString& text, int16_t CNT) {
    if (text.size() >= CNT && Key != kBackspace) {
        Key = 0;
    } else if (IsDigit(Key) || Key == kBackspace) {
        // taken
    } else if (Key == kFullStop) {
        if (HasFullStop(text)) {
            Key = 0;
        }
    } else {
        Key = 0;
    }
}

void frmMFTxns::ValidateAddress(int16_t& Key, const QString& text) {
    if (text.size() >= 60) {
        Key = 0;
        return;
    }
    const bool taken = IsDigit(Key) || IsLetter(Key) || Key == kBackspace || Key == kSpace ||
                       Key == '#' || Key == ',' || Key == '-' || Key == '.' || Key == '/';
    if (!taken) {
        Key = 0;
    }
}

void frmMFTxns::ValidateName(int16_t& Key, const QString& text, int16_t maxcnt) {
    if (text.size() > maxcnt) {
        Key = 0;
    } else if (IsLetter(Key) || Key == kBackspace || Key == kSpace) {
        // taken
    } else if (Key == kFullStop) {
        if (HasFullStop(text)) {
            Key = 0;
        }
    } else if (!(AllowDigitsInName() && IsDigit(Key))) {
        Key = 0;
    }
}

void frmMFTxns::ValidateAlphaNo(int16_t& Key, const QString& text, int16_t maxcnt) {
    if (text.size() > maxcnt || !(IsDigit(Key) || IsLetter(Key) || Key == kBackspace)) {
        Key = 0;
    }
}

void frmMFTxns::ValidatePanNumber(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) {
        ++from;
    }
    while (to > from && text[to - 1] == QLatin1Char(' ')) {
        --to;
    }
    const QString pan = text.mid(from, to - from);
    for (int place = 0; place < 10; ++place) {
        // A missing place breaks its rule as any wrong character does; nothing past the
        // trimmed text is read.
        const int code = place < pan.size() ? pan[place].unicode() : 0;
        const bool good = place >= 5 && place <= 8 ? IsDigit(code) : IsLetter(code);
        if (!good) {
            PanErrorFlag() = 1;
        }
    }
}

void frmMFTxns::ValidateDashedNumber(int16_t& Key, const QString& text) {
    if (text.size() >= 16 || !(IsDigit(Key) || Key == kBackspace || Key == '-')) {
        Key = 0;
    }
}

void frmMFTxns::ValidateEmail(int16_t& Key, const QString& text) {
    const bool taken = IsDigit(Key) || IsLetter(Key) || Key == kBackspace || Key == '-' ||
                       Key == '@' || Key == '_' || Key == '.' || Key == ',';
    if (text.size() >= 29 || !taken) {
        Key = 0;
    }
}

namespace {

using F = frmMFTxns::Filter;
constexpr frmMFTxns::BoxFilter kTicketBoxes[] = {
    {"edtAppNum", true, F::AlphaNo, 11, 10},
    {"edtPAN1", true, F::AlphaNo, 22, 10},
    {"edtApplicaant2Name", true, F::Name, 21, 20},
    {"edtPAN2", true, F::AlphaNo, 11, 10},
    {"edtApplicaant3Name", true, F::Name, 21, 20},
    {"edtPAN3", true, F::AlphaNo, 11, 10},
    {"edtAmount", false, F::Number, 16, 14},
    {"Text48", false, F::Number, 16, 14},
    {"Text49", false, F::Number, 5, 4},
    {"Text56", true, F::Name, 22, 20},
    {"Text1", true, F::AlphaNo, 22, 10},
    {"Text34", false, F::Number, 16, 14},
    {"Text24", true, F::Name, 20, 20},
    {"Text43", true, F::AlphaNo, 22, 10},
    {"Text27", true, F::Name, 21, 20},
    {"Text38", true, F::AlphaNo, 22, 10},
    {"Text17", true, F::Name, 21, 20},
    {"Text18", true, F::AlphaNo, 22, 10},
    {"edtUNSwtUnits", false, F::Number, 6, 14},
    {"edtUNSwtAmt", false, F::Number, 16, 14},
    {"Text20", true, F::Name, 21, 20},
    {"Text21", true, F::AlphaNo, 22, 10},
    {"edtUNRedemUnits", false, F::Number, 6, 14},
    {"edtUNRedemAmt", false, F::Number, 16, 14},
    {"Text23", true, F::Name, 21, 20},
    {"Text22", true, F::AlphaNo, 22, 10},
    {"Text28", false, F::Number, 16, 14},
    {"Text51", false, F::Number, 9, 8},
    {"Text46", true, F::Name, 21, 20},
    {"Text45", true, F::AlphaNo, 22, 10},
    {"Text41", false, F::Number, 16, 14},
    {"Text53", false, F::Number, 9, 0},
};

}  // namespace

const frmMFTxns::BoxFilter* frmMFTxns::FilterOf(const QString& box) {
    for (const BoxFilter& f : kTicketBoxes) {
        if (box == QLatin1String(f.box)) {
            return &f;
        }
    }
    return nullptr;
}

void frmMFTxns::BoxKeyPress(const QString& box, int16_t& Key, const QString& text) {
    const BoxFilter* f = FilterOf(box);
    if (f == nullptr) {
        return;
    }
    if (f->upper && Key >= 'a' && Key <= 'z') {
        Key = static_cast<int16_t>(Key - 'a' + 'A');
    }
    switch (f->filter) {
        case Filter::Number:
            ValidateNumber(Key, text, f->limit);
            break;
        case Filter::Name:
            ValidateName(Key, text, f->limit);
            break;
        case Filter::AlphaNo:
            ValidateAlphaNo(Key, text, f->limit);
            break;
    }
    if (f->maxLength > 0 && text.size() >= f->maxLength && Key != kBackspace) {
        Key = 0;
    }
}

}  // namespace funds
