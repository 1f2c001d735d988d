#include "shell/language_window.h"

#include "components/korvel_inictrl.h"
#include "shell/captions.h"
#include "shell/language.h"

#include <QObject>

void LoadLanguage(QObject *window, const QString &section, const QString &language) {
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
