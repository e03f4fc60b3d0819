#include "game/frame/LineStartRule.h"

#include <array>

namespace LineStartRule {

namespace {

// Closing brackets, stops and commas, marks, prolonged sound and dots
// (full- and half-width middle dots), then the small kana.
constexpr std::array<std::string_view, 42> kNoLineStart = {
    "、", "。", "，", "．", "」", "』", "）", "】", "〉", "》", "〕", "］", "｝",
    "！", "？", "ー", "・", "･", "…", "‥",
    "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ",
    "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ",
};

} // namespace

bool mayNotOpenLine(std::string_view c)
{
    for (std::string_view m : kNoLineStart)
        if (c == m) return true;
    return false;
}

} // namespace LineStartRule
