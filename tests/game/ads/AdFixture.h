#pragma once
// The ad layer on its own: a manual clock and timers, fake web views the test
// finishes by hand, a recording browser, the shipped art for the ad views, an
// application object on a stage, the tap layer and a music log.
#include "game/frame/MyClickManager.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/JishaDriver.h"
#include "platform/core/Clock.h"
#include "platform/device/WebView.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/net/Browser.h"
#include "platform/net/HttpClient.h"
#include "platform/store/PersistentStore.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/timer/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class AdFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_lib = new plat::SymbolLibrary();
        s_lib->loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/art");
    }
    static void TearDownTestSuite()
    {
        delete s_lib;
        s_lib = nullptr;
    }
    void SetUp() override
    {
        plat::setClock(&clock);
        stage->addChild(main);
    }
    void TearDown() override
    {
        ads.reset();
        plat::setClock(nullptr);
    }

    AdEnvironment env()
    {
        AdEnvironment e;
        e.makeWebView = [this] {
            auto v = plat::FakeWebView::create();
            views.push_back(v);
            return plat::Ref<plat::WebView>(v);
        };
        e.timers = &timers;
        e.http = &http;
        e.browser = &browser;
        e.openStore = [this](const std::string& name) {
            return storeDir.empty() ? plat::StoreDirectory::memory(name) : plat::StoreDirectory(storeDir).open(name);
        };
        e.suspended = [this] { return suspended; };
        e.createSymbol = [](const std::string& name) { return s_lib->createSymbol(name); };
        e.clicks = [this] { return &clicks; };
        e.chudanBGM = [this] { music.push_back("chudan"); };
        e.rePlayBGM = [this] { music.push_back("replay"); };
        e.fps = [] { return 24; };
        e.displayWidth = displayWidth;
        e.displaynHeight = displaynHeight;
        e.adHostFragment = "adnet.example.test";
        return e;
    }
    /** A manager for the portal host (no request leaves: the views are fakes and nobody polls http). */
    AdManager& make(const std::string& domain = "portal.test")
    {
        ads = std::make_unique<AdManager>(main.get(), domain, 100, "omu", "1.2.0", env());
        return *ads;
    }
    static plat::FakeWebView& fake(plat::WebView* v) { return *static_cast<plat::FakeWebView*>(v); }

    /** n seconds of timer ticks on the manual clock. */
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000);
            timers.update();
        }
    }
    /** n frames for the objects that count them (the interstitial's clip). */
    void frames(int n, plat::DisplayObject* listener)
    {
        for (int i = 0; i < n; ++i) {
            plat::Event e(plat::EventType::ENTER_FRAME);
            listener->dispatchEvent(e);
        }
    }
    void tapAt(plat::Point p)
    {
        stage->input().pointerDown(p.x, p.y);
        stage->input().pointerUp(p.x, p.y);
    }
    /** For tests on a real server: polls the client until nothing is in flight (real time, 5 s at most). */
    void pump()
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (http.inFlight() > 0 && std::chrono::steady_clock::now() < until);
    }

    static plat::SymbolLibrary* s_lib;
    plat::ManualClock clock{1'800'000'000'000, 0};
    plat::TimerManager timers;
    plat::HttpClient http;
    plat::RecordingBrowser browser;
    plat::Ref<plat::Stage> stage = plat::Stage::create();
    plat::Ref<plat::Container> main = plat::Container::create();
    MyClickManager clicks{-0.3};
    bool suspended = false;
    std::vector<std::string> music;
    std::vector<plat::Ref<plat::FakeWebView>> views;
    std::string storeDir;
    int displayWidth = 640, displaynHeight = 960;
    std::unique_ptr<AdManager> ads;
};
