#pragma once
// The maker's app wall: a page as large as the device display less its
// margins, framed by three pictures (background, close button, title) in the
// library clip Appjisha (_in the page's placeholder, close_btn, haikei, moji,
// loading). Nothing loads before the first opening; a failed page leaves the
// wall open with its loading sign until the player closes it.
#include "platform/core/Ref.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>

namespace plat {
class Container;
class DisplayObject;
} // namespace plat

class AdManager;
class JishaDriver;

class Appjisha {
public:
    /** urlWithoutHeight: the page address up to "&height=", which the wall adds from the display. */
    Appjisha(AdManager& manager, plat::Container* main, plat::MovieClip* clip, const std::string& urlWithoutHeight,
             plat::Ref<plat::DisplayObject> background, plat::Ref<plat::DisplayObject> closeButton,
             plat::Ref<plat::DisplayObject> title);
    ~Appjisha();

    void _start();
    /** Closes (its button, or the manager) and reports the closing with the flag. */
    void call_stop(int flag);
    bool isStarted() const;

    int stat = 0;
    int displayWidth = 640;
    int displaynHeight = 960;
    const std::string& adUrl() const { return m_adUrl; }
    plat::MovieClip* clip() const { return m_clip.get(); }
    JishaDriver& adZengamen() const { return *m_driver; }

private:
    void _complete();
    void _error();

    AdManager& m_manager;
    plat::Container* m_main;
    plat::Ref<plat::MovieClip> m_clip;
    plat::DisplayObject* m_loading = nullptr;
    std::string m_adUrl;
    std::unique_ptr<JishaDriver> m_driver;
    uint64_t m_closeListener = 0;
};
