/*
 * Walks the display tree into a list, then advances the listed clips still on this stage, so clips
 * a script adds wait for the next call.
 */
#include "platform/display/Stage.h"

#include "platform/display/InputRouter.h"
#include "platform/display/MovieClip.h"

namespace plat {

Stage::Stage(double w, double h) : m_width(w), m_height(h), m_input(std::make_unique<InputRouter>(*this))
{
    setName("stage");
}

// Defined here because unique_ptr needs the complete InputRouter to delete it; the header only
// forward-declares it.
Stage::~Stage() = default;

static void collectClips(const Container& c, std::vector<WeakRef<MovieClip>>& out)
{
    for (auto& ch : c.children()) {
        if (auto* clip = dynamic_cast<MovieClip*>(ch.get()))
            out.emplace_back(clip);
        // No else: a clip can hold clips too, and they are listed after it.
        if (auto* sub = dynamic_cast<Container*>(ch.get()))
            collectClips(*sub, out);
    }
}

void Stage::advanceTimelines()
{
    std::vector<WeakRef<MovieClip>> clips;
    collectClips(*this, clips);
    for (auto& w : clips) {
        // The strong reference keeps the clip alive even if its own script removes it.
        Ref<MovieClip> clip = w.lock();
        // Removed from the display by an earlier script this frame: skipped.
        if (!clip || clip->stage() != this)
            continue;
        clip->advance();
    }
}

} // namespace plat
