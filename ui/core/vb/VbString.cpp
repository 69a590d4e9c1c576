/*
 * Trims, matches and splits text by rules that differ from Qt's own. The trims compare with the
 * space character alone, and Trim is TrimView plus a copy. Like hands over to LikeFrom, which
 * walks text and pattern side by side, calls itself for what follows a star and asks MatchSet
 * about bracketed sets.
 */
#include "core/vb/VbString.h"

namespace vb {

QString LTrim(QStringView text) {
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == u' ') {
        ++begin;
    }
    return text.mid(begin).toString();
}

QString RTrim(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') {
        --end;
    }
    return text.left(end).toString();
}

// The result points into the caller's characters and must not outlive them. For a text of blanks
// `begin` reaches `end`, and the second loop stops at once with an empty view.
QStringView TrimView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString Trim(QStringView text) {
    return TrimView(text).toString();
}

namespace {

// Matches one bracketed set starting at pattern[p] == '['. Sets p past the closing bracket.
// Returns false for the set when the bracket is never closed (then "[" is a plain character).
bool MatchSet(QChar c, QStringView pattern, qsizetype& p, bool& matched) {
    qsizetype q = p + 1;
    bool negate = false;
    if (q < pattern.size() && pattern[q] == u'!') {
        negate = true;
        ++q;
    }
    bool inSet = false;
    // A "]" right after "[" or "[!" is a member of the set, not its end.
    bool first = true;
    while (q < pattern.size() && (pattern[q] != u']' || first)) {
        const QChar low = pattern[q];
        // A "-" is a range only with a character other than "]" behind it; in "[a-]" both "a" and
        // "-" are plain members.
        if (q + 2 < pattern.size() && pattern[q + 1] == u'-' && pattern[q + 2] != u']') {
            if (c >= low && c <= pattern[q + 2]) {
                inSet = true;
            }
            q += 3;
        } else {
            if (c == low) {
                inSet = true;
            }
            ++q;
        }
        first = false;
    }
    // `p` and `matched` stay untouched here, so the caller can still treat the bracket as a plain
    // character.
    if (q >= pattern.size()) {
        return false;
    }
    p = q + 1;
    matched = inSet != negate;
    return true;
}

bool LikeFrom(QStringView text, qsizetype t, QStringView pattern, qsizetype p) {
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == u'*') {
            while (p < pattern.size() && pattern[p] == u'*') {
                ++p;
            }
            if (p == pattern.size()) {
                return true;
            }
            // `k` runs up to and including the text's size, so the rest of the pattern may also be
            // tried against an empty tail. For "ab" and "a*b*" the rest "b*" matches at k = 1.
            for (qsizetype k = t; k <= text.size(); ++k) {
                if (LikeFrom(text, k, pattern, p)) {
                    return true;
                }
            }
            return false;
        }
        if (t >= text.size()) {
            return false;
        }
        const QChar c = text[t];
        if (pc == u'?') {
            ++p;
        } else if (pc == u'#') {
            if (c < u'0' || c > u'9') {
                return false;
            }
            ++p;
        } else if (pc == u'[') {
            bool matched = false;
            if (MatchSet(c, pattern, p, matched)) {
                if (!matched) {
                    return false;
                }
            } else {
                if (c != pc) {
                    return false;
                }
                ++p;
            }
        } else {
            if (c != pc) {
                return false;
            }
            ++p;
        }
        ++t;
    }
    // Both must end together: "abc" is not like "ab".
    return t == text.size();
}

}  // namespace

bool Like(QStringView text, QStringView pattern) {
    return LikeFrom(text, 0, pattern, 0);
}

QStringList Split(const QString& text, const QString& delimiter) {
    // QString::split would give one empty field for an empty text, and would cut between all
    // characters for an empty delimiter.
    if (text.isEmpty()) {
        return {};
    }
    if (delimiter.isEmpty()) {
        return {text};
    }
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

}  // namespace vb
