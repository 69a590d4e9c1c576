#include "books/frmInvesterSpdQuery.h"

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/modules/OrderEntry.h"
#include "core/notification/Consumers.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    forms::FormRegistry::Register<frmInvesterSpdQuery>(QStringLiteral("frmInvesterSpdQuery"));
    notification::Consumers::Register(QStringLiteral("frmInvesterSpdQuery.CallResponse"), [] {
        if (auto* book = dynamic_cast<frmInvesterSpdQuery*>(
                forms::FormRegistry::FindByName(QStringLiteral("frmInvesterSpdQuery")))) {
            book->CallResponse();
        }
    });
    // "Query Spread Order Book": shown; when it is the active window already, hidden, its
    // investor box reset as on load and shown again.
    mdlMainGenericCode::Procedures::Register(
        QStringLiteral("mdlMainGenericCode.fnmniInvSpdBook"), [] {
            forms::FormBase* form =
                mdlMainGenericCode::Window(QStringLiteral("frmInvesterSpdQuery"));
            auto* book = dynamic_cast<frmInvesterSpdQuery*>(form);
            if (book == nullptr) {
                return;
            }
            book->Show();
            if (forms::FormRegistry::ActiveFormName() != book->name()) {
                return;
            }
            book->Hide();
            books::InvestorIdBox& box = book->investorBox();
            if (box.isEnabled()) {
                const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
                box.setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                ? mdlMain::OrderEntryContext().RetainedAccount
                                : QString());
            }
            book->Show();
        });
    return true;
}();

}  // namespace

frmInvesterSpdQuery::frmInvesterSpdQuery()
    : InvestorOrdBookBase(QStringLiteral("frmInvesterSpdQuery"), Kind::Spread) {
    setCaption(QStringLiteral("Spread Order Book "));
}
