/*
 * Lays out a clip around a web page and opens and closes the two together. The constructor fits
 * the clip to the display and hands the page's rectangle to a JishaDriver without loading. _start
 * brings the clip on stage and starts the driver, which answers through _complete or _error; those
 * set stat to 2 or 9. call_stop parks the clip outside the stage, stops the driver and then tells
 * the manager.
 */
#include "game/services/ads/Appjisha.h"

#include "game/services/ads/AdManager.h"
#include "game/services/ads/JishaDriver.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"

namespace {

void addInto(plat::MovieClip& clip, const char* name, plat::Ref<plat::DisplayObject> picture)
{
    if (!picture)
        return;
    // Without a child of this name that is a container, the picture is simply not added.
    if (auto* c = dynamic_cast<plat::Container*>(clip.child(name)))
        c->addChild(picture);
}

} // namespace

Appjisha::Appjisha(AdManager& manager, plat::Container* main, plat::MovieClip* clip, const std::string& urlWithoutHeight,
                   plat::Ref<plat::DisplayObject> background, plat::Ref<plat::DisplayObject> closeButton,
                   plat::Ref<plat::DisplayObject> title)
    : m_manager(manager), m_main(main), m_clip(clip)
{
    addInto(*m_clip, "haikei", std::move(background));
    addInto(*m_clip, "close_btn", std::move(closeButton));
    addInto(*m_clip, "moji", std::move(title));
    m_loading = m_clip->child("loading");
    m_loading->setVisible(false);

    displayWidth = manager.displayWidth();
    displaynHeight = manager.displaynHeight();
    // Keep the close button in the device display's top-right corner and the
    // page over all of it but the margins.
    double e = (displaynHeight - 960) / 2.0, f = (displayWidth - 640) / 2.0;
    plat::DisplayObject* close = m_clip->child("close_btn");
    // On a 720 by 1136 display f is 40 and e is 88, so the button moves 40 right and 88 up, and
    // the page area becomes 700 by 1016.
    close->setPosition(close->x() + f, close->y() - e);
    plat::DisplayObject* moji = m_clip->child("moji");
    moji->setPosition(moji->x() - f, moji->y() - e);
    plat::DisplayObject* in = m_clip->child("_in");
    in->setPosition(in->x() - f, in->y() - e);
    in->setWidth(displayWidth - 20);
    in->setHeight(displaynHeight - 120);

    // An empty address stays empty, without a height, because the driver takes an empty one as the
    // sign to make no view.
    m_adUrl = urlWithoutHeight.empty() ? std::string() : urlWithoutHeight + "&height=" + std::to_string(displaynHeight - 120);
    // The driver's reports and the close button capture this; the destructor silences them.
    m_driver = std::make_unique<JishaDriver>(manager, m_adUrl, JishaDriver::Clip{[this] { _complete(); }, [this] { _error(); }}, false);
    m_closeListener = close->addEventListener(plat::EventType::MOUSE_DOWN, [this](plat::Event&) { call_stop(0); });
    m_clip->setPosition(-3000, -3000);
    if (m_main)
        m_main->addChild(m_clip);
    m_driver->_set({in->x(), in->y(), double(displayWidth - 20), double(displaynHeight - 120)}, false);
}

Appjisha::~Appjisha()
{
    if (auto* b = m_clip->findByPath("close_btn"))
        b->removeEventListener(m_closeListener);
    m_driver.reset();
}

bool Appjisha::isStarted() const { return m_driver->StartFlg == 1; }

void Appjisha::_start()
{
    if (m_main && m_clip->parent() == m_main)
        m_main->raiseChild(m_clip.get());
    m_clip->setPosition(0, 0);
    // The sign goes up before the driver starts: with an accepted page the driver calls _complete
    // from inside its _start, and that takes the sign down again.
    if (stat != 2)
        m_loading->setVisible(true);
    m_driver->_start();
}

void Appjisha::_complete()
{
    m_loading->setVisible(false);
    stat = 2;
    m_clip->setPosition(0, 0);
}

void Appjisha::_error() { stat = 9; }

void Appjisha::call_stop(int flag)
{
    m_clip->setPosition(-3000, -3000);
    // The driver stops before the manager is told, so isStarted already answers false during that
    // call.
    m_driver->_stop();
    m_manager.call_appJisha_stop(flag);
}
