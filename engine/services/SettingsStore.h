// The player's key-value settings, kept in one property-list file in the writable folder.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include <plist/plist.h>

#include "engine/base/BoundedRecord.h"

namespace engine {

/** A stored setting: an integer or a boolean. */
using SettingsValue = std::variant<int, bool>;

/** One set call, as kept by the write record. */
struct SettingsWrite {
    std::string key;
    SettingsValue value;
    bool operator==(const SettingsWrite&) const = default;
};

class SettingsStore {
  public:
    /** Name of the settings file inside the writable folder. */
    static constexpr const char* kFileName = "settings.plist";
    /** Suffix of the copy an unreadable settings file is moved to: "settings.plist.corrupt", then
        "settings.plist.corrupt-2", "-3", ...; no copy ever replaces another. */
    static constexpr const char* kCorruptSuffix = ".corrupt";
    /** Suffix of the copy of a readable file kept before a value of it was changed: a number clamped
        to the 32-bit range at load, a value of another type replaced by an integer or boolean read or
        set under its key, or a file not read as written (a key named twice, an integer read as another
        number). Numbered like the corrupt copies. */
    static constexpr const char* kKeptSuffix = ".kept";

    static SettingsStore& getInstance();
    ~SettingsStore();

    /** The integer under `key` (a boolean reads as 0 or 1), or `defaultValue` when absent. A value of
        another type under the key is dropped for the default, its file kept aside first. */
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /** Sets `key` in memory; flush() persists it. */
    void setIntegerForKey(const std::string& key, int value);
    /** The boolean under `key` (an integer reads as true when not 0), or `defaultValue` when absent; a
        value of another type is handled as by getIntegerForKey. */
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    /** Sets `key` in memory; flush() persists it. */
    void setBoolForKey(const std::string& key, bool value);
    /** Whether anything is stored under `key`, of any type. */
    bool hasKey(const std::string& key);
    /** Every integer and boolean setting, ordered by key. */
    const std::map<std::string, SettingsValue>& getAll();
    /** The settings of other types (texts, reals, arrays, dictionaries, data, dates) as loaded: a
        dictionary owned by the store, written back unchanged by every flush. */
    plist_t getOtherValues();

    /** Writes every setting to the file now, atomically; false (logged) when it cannot. A file found
        at load time that must be kept (unreadable, or about to lose a value) is kept aside first, and
        nothing is written while that fails. While changes are kept in memory it touches no file and
        succeeds. */
    bool flush();
    /** With true (set before the store is first used), the store still reads the file but never writes
        it, nor keeps a copy of it aside: every change lives until the process ends, for a run that must
        leave the player's settings as they were. */
    void setKeepsChangesInMemory(bool inMemory) { _keepsChangesInMemory = inMemory; }
    bool getKeepsChangesInMemory() const { return _keepsChangesInMemory; }
    /** Drops the settings in memory (unflushed changes too) and loads the file of the current
        writable folder. */
    void reload();
    /** Forgets everything, the write record included; the next use loads the file again. */
    void resetForTests();

    /** The set calls since the last clear, in order: the newest BoundedRecord's default capacity at
        most (every turn may store a hint count, so keeping all would grow without end). */
    const std::vector<SettingsWrite>& getWriteRecord() const { return _writeRecord.entries(); }
    void clearWriteRecord() { _writeRecord.clear(); }

    /** Path of the settings file the store reads and writes. */
    const std::string& getFilePath();

  private:
    // What must happen to the loaded file before the next write may replace it.
    enum class PendingCopy { None, MoveCorrupt, KeepLoaded };

    SettingsStore() = default;
    void ensureLoaded();
    void load();
    void loadDictionary(plist_t root);
    void set(const std::string& key, SettingsValue value);
    void dropOtherValue(const std::string& key, const char* wanted);
    void requireCopy(PendingCopy copy);
    bool makePendingCopy();
    void clear();

    std::map<std::string, SettingsValue> _values;
    plist_t _otherValues = nullptr;
    BoundedRecord<SettingsWrite> _writeRecord;
    std::string _path;
    // The file's bytes as loaded, for a kept copy.
    std::string _loadedBytes;
    bool _isLoaded = false;
    PendingCopy _pendingCopy = PendingCopy::None;
    bool _keepsChangesInMemory = false;
};

}  // namespace engine
