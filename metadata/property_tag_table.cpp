// metadata/property_tag_table.cpp: the property tag table, constant data checked at compile
// time, and the lookup by name.
#include "metadata/property_tag_table.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "pixelfold/property_names.h"
#include "platform/ascii_text.h"

namespace pixelfold {
namespace {

constexpr std::size_t kRowCount = std::size(kPropertyTagRows);

constexpr std::array<PropertyTagInfo, kRowCount> MakeTable() {
    std::array<PropertyTagInfo, kRowCount> table{};
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const PropertyTagRow& r = kPropertyTagRows[i];
        table[i] = r.kind == kDate ? PropertyTagInfo{r.name, r.tag, r.attributes,
                                                     DateItemFromVariant, VariantFromDateItem}
                                   : PropertyTagInfo{r.name, r.tag, r.attributes, NoItemFromVariant,
                                                     VariantFromItem};
    }
    return table;
}

constexpr std::array<PropertyTagInfo, kRowCount> kPropertyTagTable = MakeTable();

// Compares NUL-terminated names after folding A to Z: negative, zero or positive.
constexpr int CompareFolded(const WCHAR* a, const WCHAR* b) noexcept {
    for (;; ++a, ++b) {
        const WCHAR x = FoldAsciiUpper(*a);
        const WCHAR y = FoldAsciiUpper(*b);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

// Strict order also rules out two names that differ only in case.
constexpr bool IsStrictlySortedByFoldedName() {
    for (std::size_t i = 1; i < kRowCount; ++i) {
        if (CompareFolded(kPropertyTagRows[i - 1].name, kPropertyTagRows[i].name) >= 0) {
            return false;
        }
    }
    return true;
}

constexpr bool TagsAreUnique() {
    for (std::size_t i = 0; i < kRowCount; ++i) {
        for (std::size_t j = i + 1; j < kRowCount; ++j) {
            if (kPropertyTagRows[i].tag == kPropertyTagRows[j].tag) return false;
        }
    }
    return true;
}

template <class Predicate>
constexpr std::size_t CountRows(Predicate predicate) {
    std::size_t count = 0;
    for (const PropertyTagRow& row : kPropertyTagRows) {
        if (predicate(row)) ++count;
    }
    return count;
}

static_assert(kRowCount == 217, "the table has 217 rows");
static_assert(kRowCount == kPropertyTagRowCount);
static_assert(IsStrictlySortedByFoldedName(), "rows stay in folded A-Z order, names unique");
static_assert(TagsAreUnique(), "a tag may appear in one row only");
static_assert(CountRows([](const PropertyTagRow& r) { return r.attributes == 0; }) == 7);
static_assert(CountRows([](const PropertyTagRow& r) { return r.attributes == 1; }) == 210);
static_assert(CountRows([](const PropertyTagRow& r) { return r.kind == kDate; }) == 5);
static_assert(CountRows([](const PropertyTagRow& r) {
                  return WideStringView(r.name).starts_with(WTEXT("PropertyTag"));
              }) == kRowCount,
              "every name starts with PropertyTag");

}  // namespace

std::span<const PropertyTagInfo> PropertyTagTable() noexcept {
    return kPropertyTagTable;
}

// Every name starts with this prefix (checked above); the lookup hashes and compares what
// follows it.
constexpr WideStringView kNamePrefix = WTEXT("PropertyTag");

constexpr std::size_t LengthOf(const WCHAR* name) noexcept {
    std::size_t length = 0;
    while (name[length] != 0)
        ++length;
    return length;
}

// The names after the prefix, folded, with their lengths and, per code unit, the bit that
// folding may add: 0x20 for a letter, 0 for anything else. A request's code unit c matches a
// folded letter t exactly when (c | 0x20) == t (c is t or its capital), and any other t only
// when c == t, so a compare needs no folding of its own.
constexpr std::size_t kLongestName = 32;
struct FoldedName {
    std::array<WCHAR, kLongestName> text{};
    std::array<WCHAR, kLongestName> caseBit{};
    std::size_t length = 0;
};

constexpr bool IsAsciiLetter(WCHAR c) noexcept {
    return (c >= WCHAR{'a'} && c <= WCHAR{'z'}) || (c >= WCHAR{'A'} && c <= WCHAR{'Z'});
}

constexpr std::array<FoldedName, kRowCount> MakeFoldedNames() {
    std::array<FoldedName, kRowCount> names{};
    for (std::size_t row = 0; row < kRowCount; ++row) {
        const WCHAR* name = kPropertyTagRows[row].name + kNamePrefix.size();
        FoldedName& folded = names[row];
        folded.length = LengthOf(name);
        if (folded.length > kLongestName) throw "a name is longer than kLongestName";
        for (std::size_t i = 0; i < folded.length; ++i) {
            folded.text[i] = FoldAsciiUpper(name[i]);
            folded.caseBit[i] = IsAsciiLetter(name[i]) ? WCHAR{0x20} : WCHAR{0};
        }
    }
    return names;
}

constexpr std::array<FoldedName, kRowCount> kFoldedNames = MakeFoldedNames();

// The hash of a name (after the prefix) from its length and five of its code units with the
// bit 0x20 set, which makes a capital and its small letter one. Finding the length is a tight
// loop; the hash then costs the same for every name.
struct NameHash {
    std::uint32_t hash = 0;
    std::size_t length = 0;
};

constexpr std::uint32_t Unit(const WCHAR* name, std::size_t i) noexcept {
    return static_cast<std::uint32_t>(name[i]) | 0x20u;
}

// Stops past kLongestName code units: such a name is no row's.
constexpr NameHash HashName(const WCHAR* name) noexcept {
    NameHash out;
    while (out.length <= kLongestName && name[out.length] != 0)
        ++out.length;
    const std::size_t n = out.length;
    if (n < 2 || n > kLongestName) return out;
    std::uint32_t hash = static_cast<std::uint32_t>(n) * 0x9E3779B1u;
    hash ^= Unit(name, 0) * 0x85EBCA77u ^ Unit(name, 1) * 0xC2B2AE3Du;
    hash ^= Unit(name, n / 2) * 0x27D4EB2Fu ^ Unit(name, n - 2) * 0x165667B1u;
    hash ^= Unit(name, n - 1) * 0xD3A2646Cu;
    out.hash = hash ^ (hash >> 15);
    return out;
}

// An open-addressed table of the rows by the hash of their names (after the prefix): each slot
// holds a row index plus one, 0 for empty.
constexpr std::size_t kSlotCount = 1024;  // a power of two, over four times the rows
struct NameSlots {
    std::array<std::uint8_t, kSlotCount> rowPlusOne{};
    std::size_t longestProbe = 0;
};

constexpr NameSlots MakeNameSlots() {
    NameSlots slots;
    for (std::size_t row = 0; row < kRowCount; ++row) {
        std::size_t probe = 0;
        std::size_t slot = HashName(kPropertyTagRows[row].name + kNamePrefix.size()).hash;
        while (slots.rowPlusOne[slot % kSlotCount] != 0) {
            ++slot;
            ++probe;
        }
        slots.rowPlusOne[slot % kSlotCount] = static_cast<std::uint8_t>(row + 1);
        if (probe > slots.longestProbe) slots.longestProbe = probe;
    }
    return slots;
}

constexpr NameSlots kNameSlots = MakeNameSlots();
static_assert(kRowCount < 255, "row indexes fit the slots");
static_assert(kNameSlots.longestProbe <= 4, "few collisions");

constexpr bool FoldedEquals(const FoldedName& row, const WCHAR* name, std::size_t length) {
    if (row.length != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if ((name[i] | row.caseBit[i]) != row.text[i]) return false;
    }
    return true;
}

// The same for NUL-terminated text of any length: it stops at the first difference, the NUL
// included, so it reads no further than the shorter of the two.
constexpr bool FoldedEqualsText(const FoldedName& row, const WCHAR* name) {
    for (std::size_t i = 0; i < row.length; ++i) {
        if ((name[i] | row.caseBit[i]) != row.text[i]) return false;
    }
    return name[row.length] == 0;
}

// The prefix folded: letters only, so (c | 0x20) matches either case.
constexpr std::array<WCHAR, 11> kFoldedPrefix = {'p', 'r', 'o', 'p', 'e', 'r',
                                                 't', 'y', 't', 'a', 'g'};
static_assert(kFoldedPrefix.size() == kNamePrefix.size());

// The rows' tags in ascending order, each with its row, for finding an item's row.
struct TagRow {
    PROPID tag;
    std::uint8_t row;
};
constexpr std::array<TagRow, kRowCount> MakeTagRows() {
    std::array<TagRow, kRowCount> rows{};
    for (std::size_t i = 0; i < kRowCount; ++i)
        rows[i] = TagRow{kPropertyTagRows[i].tag, static_cast<std::uint8_t>(i)};
    for (std::size_t i = 1; i < kRowCount; ++i) {  // insertion sort, at compile time
        for (std::size_t j = i; j > 0 && rows[j - 1].tag > rows[j].tag; --j) {
            const TagRow t = rows[j];
            rows[j] = rows[j - 1];
            rows[j - 1] = t;
        }
    }
    return rows;
}
constexpr std::array<TagRow, kRowCount> kTagRows = MakeTagRows();

std::size_t PropertyTagRowIndex(const PropertyTagInfo& row) noexcept {
    return static_cast<std::size_t>(&row - kPropertyTagTable.data());
}

std::size_t PropertyTagRowOfTag(PROPID tag) noexcept {
    std::size_t low = 0;
    std::size_t high = kRowCount;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (kTagRows[middle].tag < tag) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < kRowCount && kTagRows[low].tag == tag ? kTagRows[low].row : kRowCount;
}

// Folded names are unique (asserted above), so the one row whose folded name equals the
// request's is the row that a walk from the first row would find.
const PropertyTagInfo* FindPropertyTag(const WCHAR* name, std::size_t likelyRow) noexcept {
    if (name == nullptr) return nullptr;
    for (const WCHAR c : kFoldedPrefix) {
        if ((*name | WCHAR{0x20}) != c) return nullptr;  // also at the NUL
        ++name;
    }
    if (likelyRow < kRowCount && FoldedEqualsText(kFoldedNames[likelyRow], name))
        return &kPropertyTagTable[likelyRow];
    const NameHash hashed = HashName(name);
    // A longer name matches no row, however long it is.
    if (hashed.length > kLongestName) return nullptr;
    for (std::size_t probe = 0; probe <= kNameSlots.longestProbe; ++probe) {
        const std::uint8_t rowPlusOne = kNameSlots.rowPlusOne[(hashed.hash + probe) % kSlotCount];
        if (rowPlusOne == 0) return nullptr;
        if (FoldedEquals(kFoldedNames[rowPlusOne - 1u], name, hashed.length)) {
            return &kPropertyTagTable[rowPlusOne - 1u];
        }
    }
    return nullptr;
}

}  // namespace pixelfold
