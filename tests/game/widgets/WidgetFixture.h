/*
 * Gives each widget test a working set of services. The art library is loaded once for a test
 * suite, since its tests can share it, while content, save state and picture cache are made anew
 * for each test. SetUp puts plain pointers to them into the global WidgetContext, where the
 * widgets look them up, and TearDown empties it before the fixture's members are destroyed.
 */
#pragma once
// The shipped art with the widget classes bound, the shipped content, a save
// state in memory and the bitmap cache, wired into the widgets' context.
#include "game/data/MasterTexts.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/scenes/WidgetContext.h"
#include "game/scenes/WidgetSymbols.h"
#include "platform/store/PersistentStore.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WidgetFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_lib = new plat::SymbolLibrary();
        registerWidgetSymbols(*s_lib);
        s_lib->loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/art");
    }
    static void TearDownTestSuite()
    {
        delete s_lib;
        s_lib = nullptr;
    }
    void SetUp() override
    {
        pro = std::make_unique<Pro>(MasterTexts::loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/content"));
        store = plat::StoreDirectory::memory("omu");
        savedata = std::make_unique<Savedata>(*pro, *store);
        cache = std::make_unique<BitmapDataMaster>(*s_lib, *pro);
        WidgetContext::current() = WidgetContext{cache.get(), pro.get(), savedata.get()};
    }
    void TearDown() override { WidgetContext::current() = WidgetContext{}; }

    template <class T> plat::Ref<T> make(const std::string& symbol) { return s_lib->createAs<T>(symbol); }

    static plat::SymbolLibrary* s_lib;
    // Declared in order of dependence: destruction runs backwards, so the cache and the save state
    // go before the store and the content they were built from.
    std::unique_ptr<Pro> pro;
    std::unique_ptr<plat::PersistentStore> store;
    std::unique_ptr<Savedata> savedata;
    std::unique_ptr<BitmapDataMaster> cache;
};
