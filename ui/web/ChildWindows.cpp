// The menu commands that only prepare one of the program's child windows and show it: the show
// step, the caption some of them set and the investor box of the statement windows.

#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "core/modules/LateBound.h"
#include "core/modules/OrderEntry.h"
#include "core/modules/mdlMain.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

namespace M = mdlMainGenericCode;

// An enabled investor box gets the retained account when a retain option is on, else nothing;
// its look-up list is hidden.
void FillInvestorBox(forms::FormBase& window) {
    QWidget* box = window.widget()->findChild<QWidget*>(QStringLiteral("cmbInvestorID"));
    if (box == nullptr || !box->isEnabled()) {
        return;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    modules::SetWidgetText(*box, d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                     ? mdlMain::OrderEntryContext().RetainedAccount
                                     : QString());
    if (QWidget* list = window.widget()->findChild<QWidget*>(QStringLiteral("lstInvID"))) {
        list->setVisible(false);
    }
}

struct ChildCommand {
    const char* command;
    const char* form;
    bool investorBox;
};

constexpr ChildCommand kCommands[] = {
    {"fnmniInvestorDetails", "FrmInvestorDetail", false},
    {"fnmniMarketStatistics", "frmMostActive", false},
    {"fnmniMarketStatistic", "frmMostActive", false},
    {"fnmniCircuitFilter", "frmCircuitSym", false},
    {"fnmniCTOD", "frmConversionLookup", true},
    {"fnmniPayinPayOut", "frmPayinPayout", true},
    {"fnmniDPHold", "frmMFDP", true},
};

[[maybe_unused]] const bool kRegistered = [] {
    for (const ChildCommand& c : kCommands) {
        M::Procedures::Register(QStringLiteral("mdlMainGenericCode.") + QLatin1String(c.command),
                                [c] {
                                    const QString name = QString::fromLatin1(c.form);
                                    forms::FormBase* window = M::Window(name);
                                    if (window == nullptr) {
                                        return;
                                    }
                                    if (c.investorBox) {
                                        FillInvestorBox(*window);
                                    }
                                    M::ShowAndRaise(name);
                                });
    }
    // Errors of the option calculator's opening are passed over.
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.fnmniScripDetail"), [] {
        try {
            M::ShowAndRaise(QStringLiteral("frmOptionCalc"));
        } catch (...) {
        }
    });
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.fnmniTradePos"), [] {
        if (forms::FormBase* window = M::Window(QStringLiteral("frmEQTradePos"))) {
            window->setCaption(QStringLiteral("Local Trade Position ( ") + mdlMain::Get_UserName() +
                               QStringLiteral(" )"));
            M::ShowAndRaise(window->name());
        }
    });
    return true;
}();

}  // namespace
