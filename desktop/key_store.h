// The system registry as the registry module reaches it: create a key, open one, set a value,
// close it. An interface, so the module's key tables are checked against a recording store;
// a system without a registry (Linux) registers file types the freedesktop way instead.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ruru {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

enum class RegistryType : std::int32_t {
    String = 1, // REG_SZ: the text and its terminating NUL
    Number = 4, // REG_DWORD: four bytes, least significant first
};

using KeyHandle = std::int32_t;

struct KeyStore {
    virtual ~KeyStore() = default;
    // Creates the key and any missing parents as non-volatile keys with full access, and
    // closes it again. False when it could not be created.
    virtual bool CreateKey(RegistryRoot root, std::string_view path) = 0;
    // Opens an existing key with full access; false when it is missing or may not be changed.
    virtual bool OpenKey(RegistryRoot root, std::string_view path, KeyHandle& key) = 0;
    // An empty name sets the key's default value.
    virtual bool SetValue(KeyHandle key, std::string_view name, RegistryType type,
                          std::span<const std::uint8_t> data) = 0;
    virtual void CloseKey(KeyHandle key) = 0;
};

} // namespace ruru
