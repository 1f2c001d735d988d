/*
 * Names each of the main window's storage components and sets where it keeps its data.
 * TVexo_Main's constructor runs all three functions before Loaded restores the window placement
 * through Korvel_DataStore1.
 */
#include "main/main_window_stores.h"

#include "components/korvel_datasave.h"
#include "components/korvel_inictrl.h"

void ConfigureLangIni(TKorvel_IniCtrl &control) {
    control.setObjectName(QStringLiteral("Lang_ini"));
    // Just an extension until the language code sets a full path.
    control.SetIniFile(QStringLiteral(".INI"));
    control.SetIniPrefix(ppFixed);
    control.SetTarget(itIniFile);
}

void ConfigureFavIni(TKorvel_IniCtrl &control) {
    control.setObjectName(QStringLiteral("fav_inifile"));
    control.SetIniFile(QStringLiteral(".\\Favorites.vexo"));
    control.SetIniPrefix(ppProgram);
    control.SetTarget(itIniFile);
}

void ConfigureMainWindowDataStore(TKorvel_DataSave &store) {
    store.setObjectName(QStringLiteral("Korvel_DataStore1"));
    // Held by reference, so the calls below change the store's own settings.
    TKorvel_DataStore &settings = store.DataStore();
    settings.SetDatatype(sRegistry);
    settings.Registry().SetRootkey(hkeyCurrentUser);
    settings.Registry().SetPath(QStringLiteral("\\Software\\Tamsel Vexo Player"));
    settings.SetSection(QStringLiteral("VideoWindow"));
    settings.SetEnabled(true);
}
