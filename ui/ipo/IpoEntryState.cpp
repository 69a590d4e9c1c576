/*
 * Keeps the state the IPO windows share, and the small rules they apply to codes, application
 * numbers, quantities and typed keys. Entry(), Modify() and IpoOrder() each return a reference to
 * one static object, created at first use, so what one window writes the others see until the
 * program ends. CurrentIssue() turns the position held in Entry() into the issue itself. Most
 * other functions work only on their arguments; ResetInvestorSections() is the counterpart of
 * EntryOrder::fill(), clearing the applicant details that fill() would otherwise carry over.
 */
#include "ipo/IpoEntryState.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "ipo/IpoLayout.h"

namespace ipo {

namespace {

// Compares against A to Z because QChar::isLetter() would also accept accented and non-Latin
// letters.
bool IsLetter(QChar c) {
    const QChar u = c.toUpper();
    return u >= u'A' && u <= u'Z';
}
bool IsCapital(QChar c) {
    return c >= u'A' && c <= u'Z';
}
// True for an empty text, which lets an application number consist of its prefix alone.
bool AllDigits(QStringView s) {
    for (const QChar c : s) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

}  // namespace

EntryContext& Entry() {
    static EntryContext context;
    return context;
}

// A list that isn't loaded and a position without an entry both end in an empty CIPO, so callers
// may dereference the result unchecked. The shared pointer keeps the issue alive while the caller
// uses it.
std::shared_ptr<const CIPO> CurrentIssue() {
    const int32_t position = Entry().UniqIPO;
    const auto& list = refdata::gIPODisplayList();
    std::shared_ptr<const CIPO> issue = list ? list->Item(position) : nullptr;
    return issue ? issue : std::make_shared<const CIPO>();
}

ModifyContext& Modify() {
    static ModifyContext context;
    return context;
}

// These labels are more than display: EntryOrder::fill() reads lblIssType to tell a fixed-price
// issue and lblRMax, filled here from NIInvMinVal, to class the bidder. A change to their text
// changes the order.
void ShowIssueLabels(const layout::IssueBand& band, const CIPO& issue) {
    QString name = issue.IssueName.trimmed();
    band.lblIssName->setText(name.replace(u'&', QStringLiteral("&&")));
    band.lblIssType->setText(issue.BookBuildingFlag.trimmed());
    band.lblStDt->setText(issue.BidStartDate.trimmed());
    band.lblEDate->setText(issue.BidEndDate.trimmed());
    band.lblFloor->setText(vb::CStr(issue.FloorPrice));
    band.lblCap->setText(vb::CStr(issue.CapPrice));
    band.lblLotSize->setText(vb::CStr(issue.LotSize));
    const QString kind = issue.RetailDisAvil.trimmed();
    const QString value = vb::Format(vb::Val(issue.RetailDisVal.trimmed()), u"0.00");
    // A discount value of 5 shows as "5.00%" for kind "P" and "5.00" for "V"; any other kind,
    // blank included, shows "NA".
    band.lblDiscount->setText(kind == QLatin1String("P")   ? value + u'%'
                              : kind == QLatin1String("V") ? value
                                                           : QStringLiteral("NA"));
    band.lblMinQ->setText(QString::number(issue.MinOrderQty));
    band.lblRMax->setText(vb::CStr(issue.NIInvMinVal));
    band.lblCut->setText(issue.CutoffTime.trimmed());
}

int32_t ExchangeCodeOf(const QString& exchangeId) {
    return mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(exchangeId.trimmed().toUpper()))
        .toInt();
}

// With a lot of 50, down takes 120 to 70 and 30 to "0". A negative quantity is left alone by down,
// while up still adds the lot to it.
void StepByLot(QLineEdit* box, int16_t keyCode, double lot) {
    const double n = vb::Val(box->text());
    if (keyCode == 40) {
        if (n >= 0) {
            const double next = n - lot;
            box->setText(next < 0 ? QStringLiteral("0") : vb::CStr(next));
        }
    } else if (keyCode == 38) {
        box->setText(vb::CStr(n + lot));
    }
}

funds::FundOrderRecord& IpoOrder() {
    static funds::FundOrderRecord record;
    return record;
}

// Stops at the first other character, so "NRIN:FII 2" gives "NRIN:FII" and a text starting with a
// space or digit gives nothing.
QString LeadingCodes(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (!IsLetter(c) && c != u':') {
            break;
        }
        out += c;
    }
    return out;
}

QString RemoveJunkVal(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (!IsLetter(c)) {
            break;
        }
        out += c;
    }
    return out;
}

// The type text "NRIN:FII" becomes "NRIN:FII:" and splits into "NRIN", "FII" and an empty code.
// The comparison is of whole codes and case-sensitive: "FII" is excluded, "FIIN" is not. A status
// that starts with a digit cleans to empty and so matches the last entry.
bool IsExcludedStatus(const QString& issueType, const QString& status) {
    const QString cleaned = RemoveJunkVal(status.trimmed());
    const QStringList codes = (LeadingCodes(issueType) + u':').split(u':');
    for (const QString& code : codes) {
        if (cleaned == LeadingCodes(code)) {
            return true;
        }
    }
    return false;
}

// Only the first letter must be a capital: "Ab12" splits into "Ab" and "12", while "ab12" has no
// prefix. At most two letters are taken, so "ABC1" gives "AB" and "C1".
AppNumber SplitAppNumber(const QString& s) {
    if (!s.isEmpty() && IsCapital(s[0])) {
        const int n = s.size() >= 2 && IsLetter(s[1]) ? 2 : 1;
        return {s.left(n), s.mid(n)};
    }
    return {QString(), s};
}

// An empty number passes, and returning early also keeps s[0] from being read on an empty text.
// "ABC1" fails because "C1" is left behind the prefix. The ban on ten digits holds only without a
// prefix: "A" followed by ten digits is allowed.
bool IsValidAppNumber(const QString& s) {
    if (s.isEmpty()) {
        return true;
    }
    if (IsCapital(s[0])) {
        return AllDigits(QStringView(s).mid(SplitAppNumber(s).prefix.size()));
    }
    return s.size() != 10 && AllDigits(s);
}

// Decides on the printed value: 12.3 is cut at the point to 12 and becomes 13, while 12 prints
// without a point and comes back unchanged.
double RoundUp(double value) {
    const QString text = vb::CStr(value);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        return value;
    }
    return vb::Val(text.left(point)) + 1;
}

const QStringList& LoadStatusCodes() {
    static const QStringList codes{"ORES", "PART", "IND",  "FION", "HUFY", "PROP", "OTHR", "NRIN",
                                   "NRIR", "TRST", "PUBC", "PVTL", "FII",  "OCBX", "MINR"};
    return codes;
}

// Differs from the load list in having "FIIN" instead of "FII" and in adding "PIOX", so a status
// of "FII" picked from the first list has no equal here.
const QStringList& DetailStatusCodes() {
    static const QStringList codes{"ORES", "PART", "IND",  "FION", "HUFY", "PROP", "OTHR", "NRIN",
                                   "NRIR", "TRST", "PUBC", "PVTL", "FIIN", "PIOX", "OCBX", "MINR"};
    return codes;
}

// 5 March 2024 gives 20240305, so numbers compare in date order. The parts aren't checked.
int32_t DateNumber(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}

// The text is copied into a new allocation that the returned Bstr takes over, so it doesn't depend
// on `text` living on. The copy ends at the first null character.
platform::Bstr Wide(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

}  // namespace ipo

namespace ipo {

namespace {
constexpr int16_t kBackspace = 8;
bool Digit(int16_t k) {
    return k >= '0' && k <= '9';
}
bool Alpha(int16_t k) {
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}
}  // namespace

// Backspace returns before the length test, so a full box can still be shortened. With maxLen 6, a
// digit is taken while the text has up to five characters.
void ValidateNumber(int16_t& key, const QString& text, int maxLen) {
    if (key == kBackspace) {
        return;
    }
    if (!Digit(key) || text.size() >= maxLen) {
        key = 0;
    }
}

void ValidateBranchName(int16_t& key, const QString& text, int maxLen) {
    const bool ok = Alpha(key) || key == kBackspace || key == ' ' || key == '.';
    if (!ok || text.size() > maxLen) {
        key = 0;
    }
}

void ValidateAddress(int16_t& key, const QString& text) {
    const bool ok = Digit(key) || Alpha(key) || key == kBackspace || key == ' ' || key == '#' ||
                    key == ',' || key == '/';
    if (!ok || text.size() >= 60) {
        key = 0;
    }
}

void ValidateEmail(int16_t& key, const QString& text) {
    const bool ok = Digit(key) || Alpha(key) || key == kBackspace || key == '-' || key == '@' ||
                    (key == '.' && !text.contains(u'.'));
    if (!ok || text.size() >= 20) {
        key = 0;
    }
}

// findChildren() searches nested panels too, and also finds the line edits that combo boxes and
// spin boxes create for themselves; their parent gives those away. Date edits are covered because
// QDateEdit derives from QAbstractSpinBox.
QList<QLineEdit*> TextBoxesOf(QWidget& window) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        QObject* owner = e->parent();
        if (qobject_cast<QComboBox*>(owner) == nullptr &&
            qobject_cast<QAbstractSpinBox*>(owner) == nullptr) {
            boxes << e;
        }
    }
    return boxes;
}

// Must cover the slots that DialogSlot() in the order fill keeps; one missed here would carry the
// previous applicant's entry into the next application. PhoneNumber and AddressHomeFlag can be
// passed over because fill() writes both each time.
void ResetInvestorSections(funds::FundOrderRecord& record) {
    record.SetInt(slot::ApplicantDOB, 0);
    record.SetInt(slot::PinCode, 0);
    for (int offset = slot::MiddleName; offset <= slot::Occupation; offset += 4) {
        if (offset != slot::PhoneNumber && offset != slot::AddressHomeFlag) {
            record.SetText(offset, QString());
        }
    }
    for (int offset = slot::ApplicantName2; offset <= slot::ApplicantSalutation3; offset += 4) {
        record.SetText(offset, QString());
    }
}

}  // namespace ipo
