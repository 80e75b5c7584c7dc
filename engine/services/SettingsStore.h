// The player's key-value settings, kept in one property-list file in the writable folder.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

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
    /** Suffix of the copy an unreadable settings file is moved to. */
    static constexpr const char* kCorruptSuffix = ".corrupt";

    static SettingsStore& getInstance();

    /** The integer under `key` (a boolean reads as 0 or 1), or `defaultValue` when absent. */
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /** Sets `key` in memory; flush() persists it. */
    void setIntegerForKey(const std::string& key, int value);
    /** The boolean under `key` (an integer reads as true when not 0), or `defaultValue` when absent. */
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    /** Sets `key` in memory; flush() persists it. */
    void setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key);
    /** Every setting, ordered by key. */
    const std::map<std::string, SettingsValue>& getAll();

    /** Writes every setting to the file now, atomically; false (logged) when it cannot. An unreadable
        file found at load time is moved aside first, and nothing is written while that fails. While
        changes are kept in memory it touches no file and succeeds. */
    bool flush();
    /** With true (set before the store is first used), the store still reads the file but never writes
        it, nor moves an unreadable one aside: every change lives until the process ends, for a run that
        must leave the player's settings as they were. */
    void setKeepsChangesInMemory(bool inMemory) { _keepsChangesInMemory = inMemory; }
    bool getKeepsChangesInMemory() const { return _keepsChangesInMemory; }
    /** Drops the settings in memory (unflushed changes too) and loads the file of the current
        writable folder. */
    void reload();
    /** Forgets everything, the write record included; the next use loads the file again. */
    void resetForTests();

    /** Every set call since the last clear, in order. */
    const std::vector<SettingsWrite>& getWriteRecord() const { return _writeRecord; }
    void clearWriteRecord() { _writeRecord.clear(); }

    /** Path of the settings file the store reads and writes. */
    const std::string& getFilePath();

  private:
    SettingsStore() = default;
    void ensureLoaded();
    void load();
    void set(const std::string& key, SettingsValue value);
    bool moveCorruptFileAside();

    std::map<std::string, SettingsValue> _values;
    std::vector<SettingsWrite> _writeRecord;
    std::string _path;
    bool _isLoaded = false;
    // Set while an unparsable file still sits at _path and must not be overwritten.
    bool _isCorruptFilePending = false;
    bool _keepsChangesInMemory = false;
};

}  // namespace engine
