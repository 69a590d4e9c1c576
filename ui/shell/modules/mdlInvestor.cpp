/*
 * Takes in the answer to an investor name request. Response and PendingRequest are shared values
 * that have to be filled before CallResponseInvestor runs; it keeps the answered name, splits the
 * request into window, exchange and product, labels the asking window and appends a row to the
 * investor master. The exchange and product decide which client-code column of that row receives
 * the account code. Everything is held in function statics without a lock, hence the single-thread
 * rule.
 */
#include "shell/modules/mdlInvestor.h"

#include <QLabel>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"

namespace mdlInvestor {
namespace {

using refdata::InvestorCol;

// Writable only within this file; others read it through CurrentInvestorName, which hands out a
// const reference that follows later answers.
QString& Name() {
    static QString name;
    return name;
}

// The client-code column of the market the request named; Count when none.
InvestorCol UccColumn(const QString& exchange, const QString& product) {
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    if (exchange == names.NseEquity) {
        // The product boxes hold the upper-case type names ("EQUITY").
        if (product.compare(QStringLiteral("Equity"), Qt::CaseInsensitive) == 0) {
            return InvestorCol::UccCode5;
        }
        if (product == QStringLiteral("FUTCUR") || product == QStringLiteral("OPTCUR")) {
            return InvestorCol::UccCode7;
        }
        // The currency types above match in upper case only; every other product of this exchange,
        // an empty one included, ends here.
        return InvestorCol::UccCode6;
    }
    if (exchange == names.BseEquity) {
        return InvestorCol::UccCode4;
    }
    if (exchange == names.RixFirst || exchange == names.RixSecond) {
        return InvestorCol::UccCode4Alt;
    }
    if (exchange == names.Mcx) {
        return InvestorCol::UccCode8;
    }
    if (exchange == names.Ncd) {
        return InvestorCol::UccCode11;
    }
    if (exchange == names.Mcd) {
        return InvestorCol::UccCode12;
    }
    return InvestorCol::Count;
}

}  // namespace

InvestorNameResponse& Response() {
    static InvestorNameResponse response;
    return response;
}

QString& PendingRequest() {
    static QString request;
    return request;
}

const QString& CurrentInvestorName() {
    return Name();
}

void UpdateInvestorLabels(const QString& windowName) {
    // The loop goes on after a match, so several loaded windows of the same name all get the text.
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->name() != windowName) {
            continue;
        }
        auto* labels = dynamic_cast<InvestorNameLabels*>(form);
        if (labels == nullptr) {
            forms::NotAvailable(windowName + QStringLiteral(".InvestorNameLabels"),
                                forms::Caller::current());
            continue;
        }
        labels->InvestorNameLabel().setText(Name());
        labels->InvestorNameCaption().setText(QStringLiteral("Investor Name"));
    }
}

void CallResponseInvestor() {
    err::Guard(QStringLiteral("mdlInvestor.CallResponseInvestor"), [] {
        const InvestorNameResponse& r = Response();
        refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                     QStringLiteral("<--User Name Response-->") + r.InvestorName +
                                         QStringLiteral(" Acc code-->") + r.InvestorCode +
                                         QStringLiteral(" UccCode-->") + r.AccountCode);
        // Stored before the labels are updated, since UpdateInvestorLabels takes its text from
        // Name() and would otherwise show the previous investor.
        Name() = r.InvestorName;
        const QStringList fields = vb::Split(PendingRequest(), QStringLiteral("|"));
        // A missing field becomes a VB "subscript out of range" error instead of a read past the
        // end of the list. If the window name itself is missing, the error comes before the row is
        // appended.
        const auto field = [&](qsizetype i) {
            if (i >= fields.size()) {
                err::Raise(err::kSubscriptOutOfRange);
            }
            return fields[i];
        };
        UpdateInvestorLabels(field(0));
        // The row comes first; a request without exchange and product leaves it without a
        // client code.
        const bool market = fields.size() > 2;
        const InvestorCol column = market ? UccColumn(fields[1], fields[2]) : InvestorCol::Count;
        mdlLineReader::AppendInvestorRow(r.InvestorCode, r.InvestorName, QStringLiteral("N"),
                                         QStringLiteral("Q"), column,
                                         column == InvestorCol::Count ? QString() : r.AccountCode);
        // Raised only after the append, so the incomplete request still ends as an error in the
        // guard while the investor's row is kept.
        if (!market) {
            err::Raise(err::kSubscriptOutOfRange);
        }
    });
}

}  // namespace mdlInvestor
