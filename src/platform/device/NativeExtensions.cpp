/*
 * Answers extension calls, on the desktop by saving a shared text and picture as a pair of files.
 * DesktopShareExtensions recognises a share by the kinds of its arguments, not by the extension
 * id, and writes both files through writeAtomically. RecordingExtensions notes each call and gives
 * back prepared answers.
 */
#include "platform/device/NativeExtensions.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/store/PersistentStore.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace plat {

namespace fs = std::filesystem;

namespace {

// Writes a .tmp file beside the target and then renames it, so a half-written file doesn't appear
// under the final name. The inner block closes the stream before the rename.
bool writeAtomically(const fs::path& path, const void* data, size_t size, std::string& why)
{
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) { why = "cannot write " + tmp.string(); return false; }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) { why = "cannot rename " + tmp.string() + ": " + ec.message(); return false; }
    return true;
}

} // namespace

DesktopShareExtensions::DesktopShareExtensions(std::string shareDir)
    : m_dir(shareDir.empty() ? (fs::path(StoreDirectory::defaultDataDir()) / "share").string() : std::move(shareDir))
{
}

ExtensionResult DesktopShareExtensions::call(const std::string& extensionId, const std::string& function, const std::vector<ExtensionValue>& args)
{
    if (function == "isSupported") return {true, true, {}};
    const std::string* text = nullptr;
    const std::vector<uint8_t>* png = nullptr;
    // The first text and the first byte block are used, in whichever order they come.
    for (auto& a : args) {
        if (!text) text = std::get_if<std::string>(&a);
        if (!png) png = std::get_if<std::vector<uint8_t>>(&a);
    }
    if (!text || !png) return {}; // not a share: nothing to do here

    std::error_code ec;
    // An error here isn't reported by itself; the writes below then fail and supply the message.
    fs::create_directories(m_dir, ec);
    std::time_t t = static_cast<std::time_t>(clock().wallSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // The serial keeps two shares made within the same second apart.
    fs::path base = fs::path(m_dir) / ("share-" + std::string(stamp) + "-" + std::to_string(++m_serial));
    std::string why;
    fs::path txt = base, img = base;
    txt += ".txt";
    img += ".png";
    // The picture goes first, so the text file whose path is returned has its picture beside it.
    if (!writeAtomically(img, png->data(), png->size(), why) || !writeAtomically(txt, text->data(), text->size(), why)) {
        trace("share via " + extensionId + "." + function + " failed: " + why);
        return {false, {}, why};
    }
    trace("shared via " + extensionId + "." + function + ": " + txt.string());
    return {true, txt.string(), {}};
}

ExtensionResult RecordingExtensions::call(const std::string& extensionId, const std::string& function, const std::vector<ExtensionValue>& args)
{
    // Recorded before the check for missing ids, so refused calls are listed too.
    calls.push_back({extensionId, function, args});
    if (missing.count(extensionId)) return {false, {}, "extension " + extensionId + " is not available"};
    auto it = answers.find(function);
    return it != answers.end() ? it->second : ExtensionResult{};
}

} // namespace plat
