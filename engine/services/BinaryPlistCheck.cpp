// The layout: "bplist00", objects, an offset table and a 32-byte trailer (offset size, reference size,
// object count, top object, table offset). An object starts with a marker byte: type in the high nibble,
// a length in the low one (15: an integer object with the length follows).
#include "engine/services/BinaryPlistCheck.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kTrailerSize = 32;
// Bounds the work when objects are shared: ten levels of arrays, each naming the next one ten
// times, take few bytes but unfold to billions of nodes.
constexpr std::size_t kMaxNodes = 100000;

// Walks the tree from the top object with an explicit stack, checking an object's bytes before
// following its references. run() must come first, since it sets the sizes and table position that
// the other checks rely on. A structural problem ends the walk with false and a reason, while a
// value libplist would alter is only noted and the walk goes on.
class Checker {
  public:
    // The bytes are borrowed, not copied, so the string must outlive the checker.
    explicit Checker(const std::string& bytes)
        : _data(reinterpret_cast<const std::uint8_t*>(bytes.data())), _size(bytes.size()) {}

    /** The first value libplist would not read as written, or empty. */
    const std::string& getInexact() const { return _inexact; }

    bool run(std::string& problem) {
        // At least 40 bytes, so the trailer pointer below cannot land before the data or inside
        // the header.
        if (_size < 8 + kTrailerSize) return fail(problem, "too short for a binary property list");
        const std::uint8_t* trailer = _data + _size - kTrailerSize;
        _offsetSize = trailer[6];
        _refSize = trailer[7];
        const std::uint64_t count = bigEndian(trailer + 8, 8);
        const std::uint64_t top = bigEndian(trailer + 16, 8);
        const std::uint64_t table = bigEndian(trailer + 24, 8);
        // A width of 0 would divide by zero below, and more than 8 bytes would not fit the 64-bit
        // result of bigEndian.
        if (_offsetSize < 1 || _offsetSize > 8 || _refSize < 1 || _refSize > 8)
            return fail(problem, "bad offset or reference size");
        const std::uint64_t objectsEnd = _size - kTrailerSize;
        // The table's position is tested before the subtraction, which could otherwise wrap, and
        // the count is compared by division because a multiplication could overflow. In a
        // 1000-byte file with the table at 900, 68 bytes remain before the trailer, so 2-byte
        // offsets allow at most 34 objects.
        if (count == 0 || top >= count || table < 8 || table > objectsEnd ||
            count > (objectsEnd - table) / _offsetSize)
            return fail(problem, "the offset table lies outside the file");
        _count = count;
        _table = table;

        // Depth first over the tree as libplist will build it: a shared object counts at every use.
        std::vector<std::pair<std::uint64_t, int>> pending = {{top, 0}};
        std::size_t nodes = 0;
        while (!pending.empty()) {
            const auto [object, depth] = pending.back();
            pending.pop_back();
            if (++nodes > kMaxNodes) return fail(problem, "too many objects");
            // The top object has depth 0. This limit also stops a cycle, where an object refers
            // back to one above it.
            if (depth > kMaxPlistDepth) return fail(problem, "nested too deeply");
            std::vector<std::uint64_t> children;
            bool keysFirst = false;
            if (!object_(object, children, keysFirst, problem)) return false;
            // Of a dictionary's 6 references, the first 3 are keys and the last 3 their values.
            const std::size_t keys = keysFirst ? children.size() / 2 : 0;
            for (std::size_t i = 0; i < children.size(); ++i) {
                // Must precede isText, which uses the reference to index the offset table.
                if (children[i] >= _count) return fail(problem, "a reference to no object");
                if (i < keys && !isText(children[i], problem)) return false;
                // Counts nodes visited and nodes waiting, so the stack itself stays bounded rather
                // than only the visits.
                if (nodes + pending.size() >= kMaxNodes) return fail(problem, "too many objects");
                pending.emplace_back(children[i], depth + 1);
            }
        }
        return true;
    }

  private:
    // Always false, so a check can end in `return fail(...)` or `condition || fail(...)`.
    static bool fail(std::string& problem, const char* what) {
        problem = what;
        return false;
    }

    // The caller must have checked that `width` bytes exist and that it is at most 8. The bytes 01
    // 2C give 1 * 256 + 44 = 300.
    static std::uint64_t bigEndian(const std::uint8_t* at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | at[i];
        return value;
    }

    bool offsetOf(std::uint64_t object, std::uint64_t& offset) const {
        // Needs `object` below `_count`. An accepted offset lies after the 8-byte header and
        // before the table, so the marker byte there can be read.
        offset = bigEndian(_data + _table + object * _offsetSize, _offsetSize);
        return offset >= 8 && offset < _table;
    }

    // The count in a marker's low nibble, or in the integer object after it; `at` moves past both.
    bool lengthOf(std::uint8_t marker, std::uint64_t& at, std::uint64_t& length) const {
        length = marker & 0x0F;
        if (length != 0x0F) return true;
        // The marker may have been the last byte before the table. For the bytes 5F 10 14 the low
        // nibble is 15, the integer marker 10 announces one byte, and the length becomes 20.
        if (at >= _table) return false;
        const std::uint8_t intMarker = _data[at++];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return false;
        const std::uint64_t width = std::uint64_t{1} << (intMarker & 0x0F);
        if (width > _table - at) return false;
        length = bigEndian(_data + at, width);
        at += width;
        return true;
    }

    // Checks the object's own bytes; its references go to `children` (a dict's keys first).
    bool object_(std::uint64_t object, std::vector<std::uint64_t>& children, bool& keysFirst,
                 std::string& problem) const {
        std::uint64_t at = 0;
        if (!offsetOf(object, at)) return fail(problem, "an object outside the file");
        const std::uint8_t marker = _data[at++];
        const std::uint8_t type = marker >> 4;
        std::uint64_t length = 0;
        switch (type) {
            case 0x0:
                return marker == 0x00 || marker == 0x08 || marker == 0x09 || marker == 0x0F ||
                       fail(problem, "an unknown marker");
            case 0x1:
            case 0x2:
                // The low nibble is a power of two: marker 13 in hexadecimal means 8 bytes. This
                // check comes first so that the 8-byte read below stays inside the object area.
                if ((marker & 0x0F) > 4 || (std::uint64_t{1} << (marker & 0x0F)) > _table - at)
                    return fail(problem, "a number past the end");
                // The high half of a 128-bit integer, which libplist drops: only 0 leaves the value whole.
                if (marker == 0x14 && bigEndian(_data + at, 8) != 0)
                    noteInexact("an integer of 128 bits beyond the 64-bit range");
                return true;
            case 0x3:
                return (marker == 0x33 && 8 <= _table - at) || fail(problem, "a bad date");
            case 0x8:
                return (std::uint64_t{(marker & 0x0Fu) + 1u} <= _table - at) || fail(problem, "a bad uid");
            case 0x4:
            case 0x5:
            case 0x6: {
                if (!lengthOf(marker, at, length)) return fail(problem, "a bad length");
                // A type 6 text counts 2-byte units, not bytes; dividing the space left avoids
                // overflow in `length * unit`.
                const std::uint64_t unit = type == 0x6 ? 2 : 1;
                if (length > (_table - at) / unit) return fail(problem, "a text or data past the end");
                // Data may hold any bytes, so only the two text types are scanned.
                if (type == 0x4) return true;
                bool highSurrogate = false;
                for (std::uint64_t i = 0; i < length; ++i) {
                    if (unit == 1) {
                        // libplist hands texts out as C strings, which would end at the first NUL
                        // and lose the rest.
                        if (_data[at + i] == 0) return fail(problem, "a text holds a NUL");
                        continue;
                    }
                    const std::uint64_t code = bigEndian(_data + at + 2 * i, 2);
                    if (code == 0) return fail(problem, "a text holds a NUL");
                    const bool high = code >= 0xD800 && code <= 0xDBFF,
                               low = code >= 0xDC00 && code <= 0xDFFF;
                    // The flag remembers whether the previous unit was a high surrogate. D83D DE00
                    // passes, D83D 0041 is noted at its second unit, and a D83D at the very end is
                    // caught after the loop.
                    if ((low && !highSurrogate) || (highSurrogate && !low))
                        noteInexact("a text with an unpaired UTF-16 surrogate");
                    highSurrogate = high;
                }
                if (highSurrogate) noteInexact("a text with an unpaired UTF-16 surrogate");
                return true;
            }
            case 0xA:
            case 0xC:
            case 0xD: {
                if (!lengthOf(marker, at, length)) return fail(problem, "a bad length");
                const std::uint64_t refs = type == 0xD ? 2 : 1;
                // Divided step by step so that no product can overflow: with 100 bytes left and
                // 2-byte references, a dictionary may have 100 / 2 / 2 = 25 pairs.
                if (length > (_table - at) / _refSize / refs) return fail(problem, "references past the end");
                // Refused before collecting, so a huge array never costs memory here.
                if (length * refs > kMaxNodes) return fail(problem, "too many objects");
                for (std::uint64_t i = 0; i < length * refs; ++i)
                    children.push_back(bigEndian(_data + at + i * _refSize, _refSize));
                keysFirst = type == 0xD;
                return true;
            }
            default:
                return fail(problem, "an unknown marker");
        }
    }

    void noteInexact(const char* what) const {
        // The first finding is kept; later ones do not replace it.
        if (_inexact.empty()) _inexact = what;
    }

    bool isText(std::uint64_t object, std::string& problem) const {
        std::uint64_t at = 0;
        if (!offsetOf(object, at)) return fail(problem, "an object outside the file");
        // Looks at the type alone; the key's contents are checked when run() takes it off the
        // stack.
        const std::uint8_t type = _data[at] >> 4;
        return type == 0x5 || type == 0x6 || fail(problem, "a dictionary key that is no text");
    }

    const std::uint8_t* _data;
    std::size_t _size;
    std::uint8_t _offsetSize = 0, _refSize = 0;
    std::uint64_t _count = 0, _table = 0;
    // Mutable so that the const checks can leave a note.
    mutable std::string _inexact;
};

}  // namespace

bool isSafeBinaryPlist(const std::string& bytes, std::string& problem, std::string* inexact) {
    Checker checker(bytes);
    const bool safe = checker.run(problem);
    // Filled in after a failure too, but then it covers only the objects reached before the walk
    // stopped.
    if (inexact) *inexact = checker.getInexact();
    return safe;
}

}  // namespace engine
