// A registry in memory that logs every call the registry module makes, so a test reads the
// registration step by step; roots can be made to refuse creating or opening keys.
#pragma once

#include "desktop/key_store.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ruru::test {

inline std::string RootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return "HKCR";
    case RegistryRoot::CurrentUser:
        return "HKCU";
    case RegistryRoot::LocalMachine:
        return "HKLM";
    }
    return "?";
}

// Value bytes as text, a NUL shown as "\0" and other bytes below 0x20 or above 0x7E as "\xNN".
inline std::string Shown(std::span<const std::uint8_t> data)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : data) {
        if (byte == 0)
            text += "\\0";
        else if (byte < 0x20 || byte > 0x7E)
            text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        else
            text += static_cast<char>(byte);
    }
    return text;
}

struct RecordingKeyStore final : KeyStore {
    using Key = std::pair<RegistryRoot, std::string>;
    struct Value {
        RegistryType type = RegistryType::String;
        std::vector<std::uint8_t> data;
        bool operator==(const Value&) const = default;
    };

    std::vector<std::string> log;
    std::map<Key, std::map<std::string, Value>> keys;
    std::set<RegistryRoot> refuseCreate; // creation fails under these roots
    std::set<RegistryRoot> refuseOpen;   // opening fails under these roots
    bool refuseSet = false;              // every SetValue fails

    bool CreateKey(RegistryRoot root, std::string_view path) override
    {
        log.push_back("create " + RootName(root) + " " + std::string(path));
        if (refuseCreate.contains(root))
            return false;
        // Every parent exists afterwards too, as the system creates missing parents.
        for (std::size_t end = path.find('\\'); end != std::string_view::npos; end = path.find('\\', end + 1))
            keys[{root, std::string(path.substr(0, end))}];
        keys[{root, std::string(path)}];
        return true;
    }

    bool OpenKey(RegistryRoot root, std::string_view path, KeyHandle& key) override
    {
        log.push_back("open " + RootName(root) + " " + std::string(path));
        if (refuseOpen.contains(root) || !keys.contains({root, std::string(path)}))
            return false;
        key = nextHandle++;
        open[key] = {root, std::string(path)};
        return true;
    }

    bool SetValue(KeyHandle key, std::string_view name, RegistryType type,
                  std::span<const std::uint8_t> data) override
    {
        log.push_back("set " + std::to_string(key) + " [" + std::string(name) + "] " +
                      std::to_string(static_cast<int>(type)) + " " + std::to_string(data.size()) + " " +
                      Shown(data));
        if (refuseSet || !open.contains(key))
            return false;
        keys[open[key]][std::string(name)] = Value{type, {data.begin(), data.end()}};
        return true;
    }

    void CloseKey(KeyHandle key) override
    {
        log.push_back("close " + std::to_string(key));
        open.erase(key);
    }

private:
    KeyHandle nextHandle = 1;
    std::map<KeyHandle, Key> open;
};

} // namespace ruru::test
