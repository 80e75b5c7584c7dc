// The saved game's bricks file: where it lives, and how one brick is written to it and read back.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/services/FileUtils.h"

class SavedGame {
  public:
    /** Name of the bricks file inside the writable folder. */
    static constexpr const char* kFileName = "FileName.plist";
    /** Most bricks a resume rebuilds. A field holds six bricks a row and fewer than ten rows, so this is
        ten full fields and more; a file listing tens of thousands (10 MB of entries) would otherwise
        take minutes and hundreds of megabytes to rebuild and then to play. */
    static constexpr int kMaxBricks = 600;

    /** What the file keeps of one brick. */
    struct Brick {
        float x = 0.0f;
        float y = 0.0f;
        int hp = 0;
        int hpMax = 0;
        int type = 0;
    };

    /** Suffix of the name a bricks file the game cannot read exactly is moved to ("-2", "-3", ... after
        the first), so that no later save replaces it. */
    static constexpr const char* kCorruptSuffix = ".corrupt";

    /** The writable folder followed by the file name. */
    static std::string getFilePath();
    /** The bricks file's entries; empty when there is none. A file that cannot be read, or not as
        written (a key named twice, an integer read as another number), is no saved game: it is moved to
        the file name + kCorruptSuffix and nothing is returned. A process that keeps its changes in
        memory leaves it where it is. */
    static engine::ValueMap readFile();

    /** Adds the five text entries of brick `index`: "posx%d" ("%f"), "posy%d" (seven decimals),
        "poshp%d", "poshpmax%d" and "bricktype%d" (decimal integers). */
    static void writeBrick(engine::ValueMap& map, int index, const Brick& brick);
    /** Brick `index`, or nothing when one of its five entries is missing, is not a number (the
        coordinates must be finite) or names no kind of brick. */
    static std::optional<Brick> readBrick(const engine::ValueMap& map, int index);

    /** Colour of a rebuilt brick: (255, g, 0) with g = (1 − hp / hpMax) × 255 truncated, so red when
        whole and yellower as hit points go. Kept within a byte; a maximum of 0 or less gives red. */
    static engine::Color3B brickColor(int hp, int hpMax);
};
