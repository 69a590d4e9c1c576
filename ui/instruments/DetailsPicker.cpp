#include "instruments/DetailsPicker.h"

#include <QLayout>
#include <QLineEdit>
#include <QStringList>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/MainSubscriptions.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace instruments {

void SubscribeAnswerOnce(const QString& topic, const QString& label) {
    static QStringList subscribed;
    if (subscribed.contains(topic)) {
        return;
    }
    subscribed << topic;
    err::Guard(label, [&] {
        notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(), topic);
    });
}

void SymbolKeyDown(widgets::LookAheadList& list, int16_t& key) {
    if (key == 40) {
        if (list.isVisible()) {
            list.setFocus();
        }
        key = 0;
    }
}

void SymbolFocus(QLineEdit& box, const QString& product) {
    if (box.text().left(6) == product) {
        box.end(false);
    } else if (product.startsWith(QLatin1String("FUT")) ||
               product.startsWith(QLatin1String("OPT"))) {
        box.setText(product.left(1));
        box.setText(product + QLatin1Char('-'));
        box.end(false);
    } else {
        box.selectAll();
    }
}

void SymbolKeyPress(QLineEdit& box, const QString& product, int16_t& key) {
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 'a' + 'A');
    }
    if (vb::Trim(box.text()) != vb::Trim(product)) {
        return;
    }
    if (key == 8 || key == 32) {
        key = 0;
        box.end(false);
    } else if (key == 46) {
        box.setText(product);
        key = 0;
        box.end(false);
    } else if (box.selectedText().size() >= 2) {
        key = 0;
        box.end(false);
    }
}

bool SymbolRefused(QLineEdit& box, const QString& exchange, const QString& product,
                   bool seriesRule) {
    const QString text = vb::Trim(box.text());
    const auto refuse = [&box](const QString& message) {
        prompt::MsgBox(message, prompt::vbCritical);
        box.setFocus();
        box.clear();
        return true;
    };
    if (text.isEmpty()) {
        return refuse(QStringLiteral("Symbol field should not be Blank."));
    }
    if (seriesRule) {
        // A bracketed series or group of one or two characters ends the symbol.
        if (!mdlMain::HasSeriesSuffix(text)) {
            prompt::MsgBox(
                session::IsEdition(Edition::Ulvan)
                    ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                    : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            return true;
        }
        if (!mdlMain::IsValidSeriesSuffix(text)) {
            return refuse(QStringLiteral("Invalid Symbol.."));
        }
    }
    if (!mdlGenericCodes::CheckSymbolValidation(text, exchange, product)) {
        return refuse(QStringLiteral("Invalid Symbol."));
    }
    return false;
}

void TakeRowToRefresh(widgets::LookAheadList& list, QLineEdit& box, QWidget& refresh) {
    const int item = list.SelectedItem();
    if (item >= 1) {
        box.setText(vb::Trim(list.ItemText(item)));
    }
    refresh.setFocus();
    list.hide();
}

void RefreshPickerKeyPress(widgets::LookAheadList& list, QLineEdit& box, QWidget& refresh,
                           const QString& product, int16_t& key) {
    if (key != 13) {
        SymbolKeyPress(box, product, key);
        return;
    }
    if (list.isVisible() && list.SelectedItem() >= 1) {
        box.setText(vb::Trim(list.ItemText(list.SelectedItem())));
    }
    refresh.setFocus();
    list.hide();
    key = 0;
}

void WireRefreshPicker(forms::FormBase& form, QLineEdit& box, widgets::LookAheadList& list,
                       QWidget& refresh, const forms::VbComboBox& product) {
    const QString name = form.name() + QLatin1Char('.');
    form.onGotFocus(&box, [&box, &product, name] {
        err::Guard(name + QStringLiteral("edtSymbol_GotFocus"),
                   [&] { SymbolFocus(box, product.Text()); });
    });
    form.onKeyPress(&box, [&, name](int16_t& key) {
        err::Guard(name + QStringLiteral("edtSymbol_KeyPress"),
                   [&] { RefreshPickerKeyPress(list, box, refresh, product.Text(), key); });
    });
    form.onKeyDown(&box, [&list, name](int16_t& key, int16_t) {
        err::Guard(name + QStringLiteral("edtSymbol_KeyDown"), [&] { SymbolKeyDown(list, key); });
    });
    const auto take = [&list, &box, &refresh, name](const char* handler) {
        err::Guard(name + QLatin1String(handler), [&] { TakeRowToRefresh(list, box, refresh); });
    };
    list.events.DblClick = [take] { take("lstDisp_DblClick"); };
    list.events.KeyDown = [take](int16_t& key, int16_t) {
        if (key == 27) {
            take("lstDisp_KeyDown");
        }
    };
    list.events.KeyPress = [take](int16_t& key) {
        if (key == 13 || key == 9) {
            take("lstDisp_KeyPress");
        }
    };
}

void SelectIfListed(forms::VbComboBox& combo, const QString& text) {
    if (combo.findText(text, Qt::MatchFixedString) >= 0) {
        combo.setText(text);
    }
}

void PlaceList(widgets::LookAheadList& list, const QLineEdit& box, QWidget& window,
               int overlapTwips, int heightTwips) {
    if (window.layout() != nullptr) {
        window.layout()->activate();  // the box's place before the window is first shown
    }
    const QPoint at = box.mapTo(&window, QPoint(0, 0));
    list.setGeometry(at.x(), at.y() + box.height() - forms::Twips::toPx(overlapTwips), box.width(),
                     forms::Twips::toPx(heightTwips));
    list.raise();
}

}  // namespace instruments
