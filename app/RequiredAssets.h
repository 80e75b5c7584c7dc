// The pictures and fonts the game cannot start without, checked once at launch.
#pragma once

#include <string>

class RequiredAssets {
  public:
    /** Loads the sprite sheet and checks every frame the game draws, the particle texture and the two
        font files. True when all are usable; otherwise false with `problem` naming the first file that
        is missing or broken (a frame the sheet lacks names the sheet). Sounds are not required: a
        missing one is logged by the audio device and plays nothing. */
    static bool check(std::string& problem);
};
