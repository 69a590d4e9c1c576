#include "ipo/IpoHandOver.h"

#include <QWidget>

#include "core/modules/LateBound.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace ipo {

QString& gIpoIssueName() {
    static QString name;
    return name;
}

QString& gIpoNotAllowedCategories() {
    static QString categories;
    return categories;
}

QString UniqueSymbolOf(const CIPO& issue) {
    return QStringLiteral("7-") + issue.TeskInstrNo.trimmed();
}

int16_t PositionOfUnique(const QString& unique) {
    const CIPOCollection& list = *refdata::gIPODisplayList();
    const QString wanted = unique.trimmed();
    for (int32_t i = 1; i <= list.Count() && i <= INT16_MAX; ++i) {
        if (UniqueSymbolOf(*list.Item(i)) == wanted) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

std::shared_ptr<const CIPO> DisplayIssue(int32_t position) {
    std::shared_ptr<const CIPO> issue = refdata::gIPODisplayList()->Item(position);
    return issue != nullptr ? issue : std::make_shared<const CIPO>();
}

QString Plain(double value) {
    return vb::CStr(value);
}

QString IssuePriceText(const CIPO& issue) {
    if (issue.BookBuildingFlag.trimmed() == QLatin1String("Book Building")) {
        return Plain(issue.FloorPrice) + QStringLiteral(" TO ") + Plain(issue.CapPrice);
    }
    return Plain(issue.FloorPrice);
}

QString DiscountText(const CIPO& issue, bool formatted, bool& known) {
    const QString kind = issue.RetailDisAvil.trimmed();
    const QString value = issue.RetailDisVal.trimmed();
    const QString shown = formatted ? vb::Format(vb::Val(value), u"######0.00") : value;
    known = true;
    if (kind == QLatin1String("V")) {
        return shown;
    }
    if (kind == QLatin1String("P")) {
        return shown + QLatin1Char('%');
    }
    if (kind == QLatin1String("N")) {
        return QStringLiteral("NA");
    }
    known = false;
    return {};
}

namespace {

// A label or box of the application window, when it has one of that name.
void Put(QWidget& window, const char* name, const QString& text) {
    if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(name))) {
        modules::SetWidgetText(*control, text);
    }
}

}  // namespace

void HandToEntryWindow(const CIPO& issue, bool formattedDiscount) {
    gIpoIssueName() = issue.IssueName;
    gIpoNotAllowedCategories() = issue.IpoType;
    forms::FormBase* entry = mdlMainGenericCode::Window(QStringLiteral("frmIPOOrderEntry"));
    if (entry == nullptr) {
        return;  // the window's own log line names it
    }
    QWidget& w = *entry->widget();
    QString name = issue.IssueName.trimmed();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    Put(w, "lblIssName", name);
    const QString type = issue.BookBuildingFlag.trimmed();
    Put(w, "lblIssType", type);
    if (auto* cutOff = w.findChild<QWidget*>(QStringLiteral("ChkCuttOff"))) {
        cutOff->setVisible(type == QLatin1String("Book Building"));
    }
    Put(w, "lblStDt", issue.BidStartDate);
    Put(w, "lblEDate", issue.BidEndDate);
    Put(w, "lblFloor", Plain(issue.FloorPrice));
    Put(w, "lblCap", Plain(issue.CapPrice));
    Put(w, "lblLotSize", Plain(issue.LotSize));
    Put(w, "lblMinQ", QString::number(issue.MinOrderQty));
    Put(w, "lblRMax", Plain(issue.NIInvMinVal));
    Put(w, "lblCut", issue.CutoffTime);
    bool known = false;
    const QString discount = DiscountText(issue, formattedDiscount, known);
    if (known) {
        Put(w, "lblDiscount", discount);
    }
    entry->Show();
    if (auto* client = w.findChild<QWidget*>(QStringLiteral("edtClientId"));
        client != nullptr && client->isEnabled()) {
        client->setFocus();
    }
    entry->Hide();
    mdlMainGenericCode::ShowAndRaise(QStringLiteral("frmIPOOrderEntry"));
}

}  // namespace ipo
