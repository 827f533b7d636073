// metadata/property_tag_table.h: the metadata names the host may ask for, each bound to a
// GDI+ property tag, the attribute value of its answers and its two converters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "metadata/value_converters.h"
#include "platform/platform.h"

namespace pixelfold {

struct PropertyTagInfo {
    const WCHAR* name;  // the variable name, also the name of the GDI+ tag constant
    PROPID tag;
    BYTE attributes;  // 0 or 1, copied into every answer drawn from this row
    VariantToItemConverter toItem;
    ItemToVariantConverter toVariant;
};

// The 217 rows, in order of their names with A to Z folded onto a to z.
std::span<const PropertyTagInfo> PropertyTagTable() noexcept;

// The row named `name`, with only A to Z folded onto a to z; null when none is (and for a
// null name). `likelyRow`, when it is a row's place, is tried first: a host that asks the
// names in the table's order finds each at the place after the last.
const PropertyTagInfo* FindPropertyTag(const WCHAR* name,
                                       std::size_t likelyRow = SIZE_MAX) noexcept;

// How many rows the table has, and the place of a row in it.
inline constexpr std::size_t kPropertyTagRowCount = 217;
std::size_t PropertyTagRowIndex(const PropertyTagInfo& row) noexcept;
// The place of the row whose tag is `tag`, or kPropertyTagRowCount when no row has it.
std::size_t PropertyTagRowOfTag(PROPID tag) noexcept;

}  // namespace pixelfold
