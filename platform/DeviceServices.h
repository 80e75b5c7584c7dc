// The game's side of the calls to the host activity: leaderboard, share and rewarded advertisements.
#pragma once

class NativeCallInterface;

class DeviceServices {
  public:
    DeviceServices() {}
    ~DeviceServices() {}

    /** The interface the calls go through (not owned); by default one that only records them. */
    static void setNativeCalls(NativeCallInterface* calls);
    static NativeCallInterface* getNativeCalls();

    static void showLeaderboard();
    static void updateTopScore(int score);
};
