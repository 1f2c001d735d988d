#pragma once

class TKorvel_DataSave;
class TKorvel_IniCtrl;

// How the main window's stores are set up: which file or key each one keeps,
// as the window's design gives it. They belong to the window, not to the
// reusable components they configure.

// `Lang_ini` reads the language files whose full path the language code puts
// into IniFile.
void ConfigureLangIni(TKorvel_IniCtrl &control);
// `fav_inifile` keeps "Favorites.vexo" in the program's folder.
void ConfigureFavIni(TKorvel_IniCtrl &control);
// `Korvel_DataStore1`: registry, current user, "\Software\Tamsel Vexo Player",
// section "VideoWindow", enabled.
void ConfigureMainWindowDataStore(TKorvel_DataSave &store);
