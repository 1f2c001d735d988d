#pragma once

#include "components/app_settings.h"
#include "components/korvel_datasave.h"
#include "main/main_window_stores.h"

#include "test_env.h"

#include <QWidget>

#include <memory>

// A plain window with the component and a data store in the registry
// stand-in, as a form of the program would have them.
struct FormFixture {
    testenv::TempHome home;
    TKorvel_DataSave store;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TKorvel_AppSettings> settings;

    FormFixture() { create(); }
    void create() {
        settings.reset();
        window = std::make_unique<QWidget>();
        window->setObjectName("TestForm");
        window->resize(400, 300);
        ConfigureMainWindowDataStore(store);
        store.SetOnError([](TKorvel_DataSave *) {});
        settings = std::make_unique<TKorvel_AppSettings>(window.get());
        TKorvel_FormStore &fs = settings->FormStore();
        fs.SetStoreKey("Placement");
        fs.SetSize(true);
        fs.SetLocation(true);
        fs.SetState(true);
        fs.SetVisible(true);
        fs.SetStore(&store);
    }
    ~FormFixture() {
        settings.reset();
        window.reset();
    }
};
