/*
 * Gathers a window's components, passes them with the installed control to the language walk, and
 * afterwards names the controls for screen readers.
 */
#include "shell/language_window.h"

#include "components/korvel_inictrl.h"
#include "shell/accessible_names.h"
#include "shell/captions.h"
#include "shell/language.h"

#include <QObject>
#include <QWidget>

void LoadLanguage(QObject *window, const QString &section, const QString &language) {
    // What a screen reader says of the controls without a text of their own
    // follows the language too.
    struct NameAtEnd {
        QObject *window;
        // As a destructor this also runs on the early return below; a null window fails the cast
        // and is skipped.
        ~NameAtEnd() {
            if (auto *widget = qobject_cast<QWidget *>(window))
                NameControlsForScreenReaders(widget);
        }
    } nameAtEnd{window};
    TKorvel_IniCtrl *ini = TranslationControl();
    if (!window || !ini)
        return;
    QList<QObject *> components;
    // ComponentOwner is no QObject, so this takes dynamic_cast rather than qobject_cast.
    if (auto *owner = dynamic_cast<ComponentOwner *>(window))
        components = owner->components();
    else
        components = window->findChildren<QObject *>();
    ApplyLanguageSection(*ini, components, section, language,
                         CaptionAccess{&HasCaption, &CaptionOf, &SetCaption});
}
