/*
 * Decides key by key what a text box accepts, by zeroing the codes it refuses, and checks a
 * finished PAN as a whole. The filters look only at the current text and the new key, not at the
 * cursor or selection.
 */
#include "funds/KeyFilters.h"

namespace funds {
namespace {

constexpr int16_t kBackspace = 8;
constexpr int16_t kSpace = 32;
constexpr int16_t kFullStop = 46;

// Plain ASCII letters only; accented ones are refused.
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

void ValidateNumber(int16_t& Key, const QString& text, int16_t CNT) {
    // Backspace is exempt from the limit, so a full box can still be corrected.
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

void ValidateAddress(int16_t& Key, const QString& text) {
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

void ValidateName(int16_t& Key, const QString& text, int16_t maxcnt) {
    // With maxcnt 10, a key is still considered at ten characters; from eleven on every key is
    // dropped, backspace included.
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

void ValidateAlphaNo(int16_t& Key, const QString& text, int16_t maxcnt) {
    if (text.size() > maxcnt || !(IsDigit(Key) || IsLetter(Key) || Key == kBackspace)) {
        Key = 0;
    }
}

// "ABCDE1234F" passes, in lower case too. Only spaces are trimmed, and characters after the tenth
// are not looked at. An empty text sets the flag, so callers that allow a blank PAN must test for
// that first.
void ValidatePanNumber(const QString& text) {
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
        // A missing place breaks its rule as any wrong character does.
        const int code = place < pan.size() ? pan[place].unicode() : 0;
        const bool good = place >= 5 && place <= 8 ? IsDigit(code) : IsLetter(code);
        if (!good) {
            PanErrorFlag() = 1;
        }
    }
}

}  // namespace funds
