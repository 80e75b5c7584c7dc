// Ties the saved game's two halves, the bricks file and the counters in the store, together, so that a
// crash during a save leaves the old saved game or the new one whole, never new bricks with old counters.
//
// A save writes the new bricks beside the bricks file first, then stores the counters with a digest of
// those bricks in one flush, then moves the new file into place. Whichever step a crash interrupts, the
// digest in the store tells which bricks file belongs to the counters.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/FileUtils.h"

class SavedGameJournal {
  public:
    /** Store key of the digest of the bricks the stored counters belong to. */
    static constexpr const char* kDigestKey = "Bricks_Digest";

    /** Where a new bricks file waits until its counters are stored. */
    static std::string getPendingFilePath();

    /** Digest of the bricks' entries (their keys and texts in key order), the same whatever the file's
        layout; 31 bits, so it is a non-negative store integer. */
    static std::int32_t digestOf(const engine::ValueMap& bricks);

    /** Completes a save a crash interrupted after its counters were stored (the waiting file becomes the
        bricks file), or drops one interrupted before (the waiting file goes). */
    static void settle();

    /** Whether `bricks` are the ones the stored counters were saved with. A store without a digest (a save
        of an older make, or one written by hand) accepts any bricks. */
    static bool belongsToCounters(const engine::ValueMap& bricks);

    /** Settles, then tells whether a whole saved game is there: the bricks file exists and belongs to the
        counters. A save whose halves do not belong together is logged and counts as none. */
    static bool hasWholeSave();
};
