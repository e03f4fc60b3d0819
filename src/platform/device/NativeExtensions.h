#pragma once
// Native extensions called by extension id and function name, as the phone
// build calls the maker's share extension. Arguments and results are a small
// set of value kinds; a failed call carries its message.
//
// The desktop stand-in answers every extension id: "isSupported" answers
// true, any call that passes a text and bytes writes them as a share (a .txt
// and a .png file in the share folder) and answers the text file's path, and
// any other call succeeds with no value.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace plat {

using ExtensionValue = std::variant<std::monostate, bool, int64_t, std::string, std::vector<uint8_t>>;

struct ExtensionResult {
    bool ok = true;
    ExtensionValue value;
    /** The failure's message when not ok. */
    std::string error;
};

class NativeExtensions {
public:
    virtual ~NativeExtensions() = default;
    /** Whether the extension's context can be opened on this device. */
    virtual bool has(const std::string& extensionId) const = 0;
    virtual ExtensionResult call(const std::string& extensionId, const std::string& function, const std::vector<ExtensionValue>& args) = 0;
};

class DesktopShareExtensions final : public NativeExtensions {
public:
    /** shareDir empty: "share" under the user's data directory (next to the stores). */
    explicit DesktopShareExtensions(std::string shareDir = {});
    bool has(const std::string&) const override { return true; }
    ExtensionResult call(const std::string& extensionId, const std::string& function, const std::vector<ExtensionValue>& args) override;
    const std::string& shareDir() const { return m_dir; }

private:
    std::string m_dir;
    int m_serial = 0;
};

/** A fake: records every call and answers what the test set per function name. */
class RecordingExtensions final : public NativeExtensions {
public:
    struct Call {
        std::string extensionId;
        std::string function;
        std::vector<ExtensionValue> args;
    };
    bool has(const std::string& extensionId) const override { return !missing.count(extensionId); }
    ExtensionResult call(const std::string& extensionId, const std::string& function, const std::vector<ExtensionValue>& args) override;

    std::vector<Call> calls;
    /** Ids whose context cannot be opened: has() is false and calls fail. */
    std::set<std::string> missing;
    /** Answers by function name; functions not listed succeed with no value. */
    std::map<std::string, ExtensionResult> answers;
};

} // namespace plat
