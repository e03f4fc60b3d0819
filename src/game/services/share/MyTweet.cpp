#include "game/services/share/MyTweet.h"

#include "platform/core/Error.h"

void MyTweet::_send_for_image(const std::string& text, const plat::Ref<plat::BitmapData>&)
{
    ++requests;
    plat::trace("share not built yet: '" + text + "' was not shared");
}
