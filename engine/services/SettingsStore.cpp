// Settings loaded lazily from settings.plist, changed in memory, persisted by flush().
#include "engine/services/SettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <plist/plist.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    if (const bool* flag = std::get_if<bool>(&found->second)) return *flag ? 1 : 0;
    return std::get<int>(found->second);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    if (const int* number = std::get_if<int>(&found->second)) return *number != 0;
    return std::get<bool>(found->second);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}

bool SettingsStore::hasKey(const std::string& key) {
    ensureLoaded();
    return _values.count(key) != 0;
}

const std::map<std::string, SettingsValue>& SettingsStore::getAll() {
    ensureLoaded();
    return _values;
}

const std::string& SettingsStore::getFilePath() {
    ensureLoaded();
    return _path;
}

bool SettingsStore::flush() {
    ensureLoaded();
    if (_keepsChangesInMemory) return true;
    if (_isCorruptFilePending && !moveCorruptFileAside()) {
        logError("settings not saved: %s cannot be moved aside and would be lost", _path.c_str());
        return false;
    }
    plist_t root = plist_new_dict();
    for (const auto& [key, value] : _values) {
        plist_t node =
            std::holds_alternative<bool>(value)
                ? plist_new_bool(std::get<bool>(value) ? 1 : 0)
                : plist_new_uint(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::get<int>(value))));
        plist_dict_set_item(root, key.c_str(), node);
    }
    bool written = FileUtils::getInstance().writePlistFile(root, _path);
    plist_free(root);
    return written;
}

void SettingsStore::reload() {
    _isLoaded = false;
    ensureLoaded();
}

void SettingsStore::resetForTests() {
    _values.clear();
    _writeRecord.clear();
    _path.clear();
    _isLoaded = false;
    _isCorruptFilePending = false;
    _keepsChangesInMemory = false;
}

void SettingsStore::ensureLoaded() {
    if (_isLoaded) return;
    _isLoaded = true;
    load();
}

void SettingsStore::load() {
    _values.clear();
    _isCorruptFilePending = false;
    FileUtils& files = FileUtils::getInstance();
    _path = files.getWritablePath() + kFileName;
    plist_t root = nullptr;
    if (!files.readPlistFile(_path, &root)) {
        // A missing file is a first run; anything else is a file we must keep for the player.
        // When it cannot even be told whether the file exists, assume it does.
        struct stat info;
        bool isMissing = ::lstat(_path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
        if (!isMissing) {
            _isCorruptFilePending = true;
            if (!_keepsChangesInMemory) moveCorruptFileAside();
        }
        return;
    }
    if (plist_get_node_type(root) != PLIST_DICT) {
        logError("settings file %s is malformed: its root is not a dictionary", _path.c_str());
        plist_free(root);
        _isCorruptFilePending = true;
        if (!_keepsChangesInMemory) moveCorruptFileAside();
        return;
    }

    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t node = nullptr;
        plist_dict_next_item(root, iter, &key, &node);
        if (key == nullptr) break;
        plist_type type = plist_get_node_type(node);
        if (type == PLIST_BOOLEAN) {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            _values[key] = flag != 0;
        } else if (type == PLIST_UINT) {
            std::uint64_t raw = 0;
            plist_get_uint_val(node, &raw);
            auto number = static_cast<std::int64_t>(raw);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                _values[key] = static_cast<int>(number);
            } else {
                log("settings: %s ignored, %lld does not fit an integer", key,
                    static_cast<long long>(number));
            }
        } else {
            log("settings: %s ignored, it is neither an integer nor a boolean", key);
        }
        std::free(key);
    }
    std::free(iter);
    plist_free(root);
}

bool SettingsStore::moveCorruptFileAside() {
    const std::string aside = _path + kCorruptSuffix;
    if (std::rename(_path.c_str(), aside.c_str()) != 0) {
        if (errno == ENOENT) {
            // Gone since it was read: nothing is left to protect.
            _isCorruptFilePending = false;
            return true;
        }
        logError("settings file %s cannot be read and cannot be moved to %s: %s", _path.c_str(),
                 aside.c_str(), std::strerror(errno));
        return false;
    }
    logError("settings file %s cannot be read; moved to %s, starting from defaults", _path.c_str(),
             aside.c_str());
    _isCorruptFilePending = false;
    return true;
}

void SettingsStore::set(const std::string& key, SettingsValue value) {
    ensureLoaded();
    _values[key] = value;
    _writeRecord.push_back({key, value});
}

}  // namespace engine
