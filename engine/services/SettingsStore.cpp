// Settings loaded lazily from settings.plist, changed in memory, persisted by flush(). No byte of the
// player's file is dropped without a copy: values of types the store does not use are written back as
// they were, and a file whose values had to change is kept aside before the next write replaces it.
#include "engine/services/SettingsStore.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeptCopies.h"
#include "engine/services/PlistValues.h"

namespace engine {

// Serves settings from two containers filled on first use: _values for integers and booleans,
// _otherValues for nodes of every other type. A key lives in at most one of them, which lets flush
// merge both into one dictionary. Before a change would cost the file some of its content,
// requireCopy notes which copy is due and tries to make it at once; if that fails, the note stays
// and flush tries again before it writes. Changes reach the disk only through flush, so the
// destructor drops those not flushed.
SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

SettingsStore::~SettingsStore() {
    if (_otherValues) plist_free(_otherValues);
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    // This comes before the lookup so that a text under the key is gone from _otherValues too. The
    // default is returned but not stored, so the next flush writes the file without this key
    // unless it is set first.
    dropOtherValue(key, "an integer");
    auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    // The variant may hold a bool, on which std::get<int> would throw.
    if (const bool* flag = std::get_if<bool>(&found->second)) return *flag ? 1 : 0;
    return std::get<int>(found->second);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    dropOtherValue(key, "a boolean");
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
    return _values.count(key) != 0 || plist_dict_get_item(_otherValues, key.c_str()) != nullptr;
}

const std::map<std::string, SettingsValue>& SettingsStore::getAll() {
    ensureLoaded();
    return _values;
}

// The pointer stays good until the next load or reset frees the dictionary; a typed read or a set
// may remove entries from it.
plist_t SettingsStore::getOtherValues() {
    ensureLoaded();
    return _otherValues;
}

const std::string& SettingsStore::getFilePath() {
    ensureLoaded();
    return _path;
}

bool SettingsStore::flush() {
    ensureLoaded();
    if (_keepsChangesInMemory) return true;
    // Retries a copy that failed earlier. While it still fails, the file on disk is the one place
    // that holds the old content, so it must not be replaced.
    if (!makePendingCopy()) {
        logError("settings not saved: %s cannot be kept aside and would be lost", _path.c_str());
        return false;
    }
    // Works on a deep copy, so adding the integers and booleans leaves _otherValues as it was.
    plist_t root = plist_copy(_otherValues);
    for (const auto& [key, value] : _values) {
        // A negative int is sign-extended to 64 bits: -1 becomes all ones, which plistIntegerValue
        // casts back to -1.
        plist_t node =
            std::holds_alternative<bool>(value)
                ? plist_new_bool(std::get<bool>(value) ? 1 : 0)
                : plist_new_uint(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::get<int>(value))));
        // The dictionary takes ownership of the node, so freeing root releases it as well.
        plist_dict_set_item(root, key.c_str(), node);
    }
    bool written = FileUtils::getInstance().writePlistFile(root, _path);
    plist_free(root);
    return written;
}

void SettingsStore::reload() {
    // Only the loaded state is renewed, through the clear() in load(); the write record and the
    // in-memory mode survive.
    _isLoaded = false;
    ensureLoaded();
}

void SettingsStore::resetForTests() {
    clear();
    _writeRecord.clear();
    _path.clear();
    _isLoaded = false;
    _keepsChangesInMemory = false;
}

void SettingsStore::clear() {
    _values.clear();
    if (_otherValues) plist_free(_otherValues);
    // An empty dictionary rather than null: after loading, the other methods hand _otherValues to
    // libplist without checking it.
    _otherValues = plist_new_dict();
    _loadedBytes.clear();
    _pendingCopy = PendingCopy::None;
}

void SettingsStore::ensureLoaded() {
    if (_isLoaded) return;
    // Set before the attempt, so a file that cannot be read is not tried again on each access;
    // reload() or resetForTests() allows another try.
    _isLoaded = true;
    load();
}

void SettingsStore::load() {
    // Clearing first means that each early return below leaves an empty store that answers with
    // defaults.
    clear();
    FileUtils& files = FileUtils::getInstance();
    // Worked out on every load, so reload() follows a changed writable folder.
    _path = files.getWritablePath() + kFileName;
    std::string bytes;
    const FileReadResult read = files.readRegularFile(_path, bytes);
    if (read.status == FileReadStatus::Missing) return;  // a first run
    if (!read.isOk()) {
        logError("settings file %s cannot be read: %s", _path.c_str(),
                 read.describe(FileUtils::kReadLimit).c_str());
        requireCopy(PendingCopy::MoveCorrupt);
        return;
    }
    plist_t root = nullptr;
    std::string inexact;
    if (!files.parsePlist(bytes, _path, &root, &inexact)) {
        requireCopy(PendingCopy::MoveCorrupt);
        return;
    }
    if (plist_get_node_type(root) != PLIST_DICT) {
        logError("settings file %s is malformed: its root is not a dictionary", _path.c_str());
        plist_free(root);
        requireCopy(PendingCopy::MoveCorrupt);
        return;
    }
    // Must come before loadDictionary: requireCopy ignores KeepLoaded while _loadedBytes is empty,
    // so a clamped number would otherwise get no copy.
    _loadedBytes = std::move(bytes);
    loadDictionary(root);
    plist_free(root);
    // The values in memory are not all the file's: a later flush would lose the others.
    if (!inexact.empty()) requireCopy(PendingCopy::KeepLoaded);
}

void SettingsStore::loadDictionary(plist_t root) {
    bool clamped = false;
    forEachDictEntry(root, [&](const char* key, plist_t node) {
        const plist_type type = plist_get_node_type(node);
        // A binary file may name a key twice: the last one read counts, and it is kept once.
        _values.erase(key);
        plist_dict_remove_item(_otherValues, key);
        if (type == PLIST_BOOLEAN) {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            _values[key] = flag != 0;
        } else if (type == PLIST_UINT) {
            // One rule for every stored number: it is read within the 32-bit range, never wrapped.
            const std::int64_t number = plistIntegerValue(node);
            constexpr std::int64_t kMin = std::numeric_limits<int>::min();
            constexpr std::int64_t kMax = std::numeric_limits<int>::max();
            // 3000000000 is kept as 2147483647 and -3000000000 as -2147483648; a number within the
            // range passes unchanged.
            const std::int64_t kept = number < kMin ? kMin : number > kMax ? kMax : number;
            if (kept != number) {
                logInfo("settings: %s holds %s, beyond the 32-bit range; read as %lld", key,
                        plistIntegerText(node).c_str(), static_cast<long long>(kept));
                // Only noted here, so one copy after the walk covers however many numbers were
                // clamped.
                clamped = true;
            }
            _values[key] = static_cast<int>(kept);
        } else {
            // The node belongs to root, which load() frees afterwards, so the store needs its own
            // copy.
            plist_dict_set_item(_otherValues, key, plist_copy(node));
        }
    });
    if (clamped) requireCopy(PendingCopy::KeepLoaded);
}

void SettingsStore::dropOtherValue(const std::string& key, const char* wanted) {
    plist_t other = plist_dict_get_item(_otherValues, key.c_str());
    if (other == nullptr) return;
    logInfo("settings: %s holds %s, not %s; the default replaces it", key.c_str(), plistTypeName(other),
            wanted);
    // The copy is made from _loadedBytes, not from the dictionary. If it fails, the value still
    // leaves memory, but the pending state keeps flush from overwriting the file.
    requireCopy(PendingCopy::KeepLoaded);
    plist_dict_remove_item(_otherValues, key.c_str());
}

void SettingsStore::requireCopy(PendingCopy copy) {
    // One copy of a loaded file holds every value it had.
    if (_pendingCopy != PendingCopy::None || (copy == PendingCopy::KeepLoaded && _loadedBytes.empty()))
        return;
    // Recorded before the attempt, so that a failure leaves the request standing for flush. A
    // pending request also blocks later ones, and after a successful copy the emptied _loadedBytes
    // turns further KeepLoaded requests away.
    _pendingCopy = copy;
    makePendingCopy();
}

bool SettingsStore::makePendingCopy() {
    // The request stays pending in this mode, which blocks nothing because flush returns before it
    // gets here.
    if (_keepsChangesInMemory) return true;
    std::string aside;
    switch (_pendingCopy) {
        case PendingCopy::None:
            return true;
        case PendingCopy::MoveCorrupt:
            if (!KeptCopies::moveAside(_path, kCorruptSuffix, aside)) {
                if (errno == ENOENT) break;  // gone since it was read: nothing is left to protect
                logError("settings file %s cannot be read and cannot be moved to %s: %s", _path.c_str(),
                         (_path + kCorruptSuffix).c_str(), std::strerror(errno));
                return false;
            }
            logError("settings file %s cannot be read; moved to %s, starting from defaults", _path.c_str(),
                     aside.c_str());
            break;
        case PendingCopy::KeepLoaded:
            if (!KeptCopies::writeAside(_path, kKeptSuffix, _loadedBytes, aside)) return false;
            logInfo("settings: the file as it was is kept as %s", aside.c_str());
            break;
    }
    // Reached only when the copy exists or the file is gone; the failing branches return earlier,
    // with state and bytes intact for the next try.
    _pendingCopy = PendingCopy::None;
    // The copy holds the loaded bytes; later changes need no other.
    _loadedBytes.clear();
    return true;
}

void SettingsStore::set(const std::string& key, SettingsValue value) {
    ensureLoaded();
    // Removes a value of another type first, so the key never sits in both containers and the old
    // file is copied before its value is replaced.
    dropOtherValue(key, std::holds_alternative<bool>(value) ? "a boolean" : "an integer");
    _values[key] = value;
    // Each call is recorded, even one that stores the value already there.
    _writeRecord.add({key, value});
}

}  // namespace engine
