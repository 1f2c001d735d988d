#include "ui/language_window.h"

#include "components/korvel_inictrl.h"
#include "ui/accessible_names.h"
#include "ui/captions.h"
#include "ui/language.h"

#include <QComboBox>
#include <QObject>
#include <QWidget>

void LoadLanguage(QObject *window, const QString &section, const QString &language) {
    // What a screen reader says of the controls without a text of their own
    // follows the language too.
    struct NameAtEnd {
        QObject *window;
        ~NameAtEnd() {
            if (auto *widget = qobject_cast<QWidget *>(window))
                NameControlsForScreenReaders(widget);
        }
    } nameAtEnd{window};
    TKorvel_IniCtrl *ini = TranslationControl();
    if (!window || !ini)
        return;
    QList<QObject *> components;
    if (auto *owner = dynamic_cast<ComponentOwner *>(window))
        components = owner->components();
    else
        components = window->findChildren<QObject *>();
    ApplyLanguageSection(*ini, components, section, language,
                         CaptionAccess{&HasCaption, &CaptionOf, &SetCaption});
}

void TranslateItems(QComboBox *box) {
    // A role of our own: the lists' other data stay as they are.
    constexpr int kEnglishRole = Qt::UserRole + 0x4c6e;
    const int keep = box->currentIndex();
    for (int i = 0; i < box->count(); ++i) {
        QVariant english = box->itemData(i, kEnglishRole);
        if (!english.isValid()) {
            english = box->itemText(i);
            box->setItemData(i, english, kEnglishRole);
        }
        box->setItemText(i, Translate(english.toString()));
    }
    box->setCurrentIndex(keep);
}
