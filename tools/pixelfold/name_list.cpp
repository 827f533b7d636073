// tools/pixelfold/name_list.cpp: the names reference, made from the public header's two tables
// with the same texts as scripts/make-names-reference.py (a test compares the two).
#include "tools/pixelfold/name_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "pixelfold/property_names.h"
#include "pixelfold/utf8.hpp"

namespace pixelfold::host {
namespace {

// One column per heading below; every Row built by Rows fills all nine cells in this order.
constexpr std::size_t kColumns = 9;
using Row = std::array<std::string, kColumns>;

constexpr std::array<const char*, kColumns> kHeadings = {
    "name",     "tag", "standard name", "standard type", "values", "answers with", "attributes",
    "answered", "why"};

// The standard's type as the reference prints it; a value outside the switch gives an empty cell.
const char* TypeText(TagType type) {
    switch (type) {
        case TagType::kByte:
            return "BYTE";
        case TagType::kAscii:
            return "ASCII";
        case TagType::kShort:
            return "SHORT";
        case TagType::kLong:
            return "LONG";
        case TagType::kRational:
            return "RATIONAL";
        case TagType::kUndefined:
            return "UNDEFINED";
        case TagType::kSLong:
            return "SLONG";
        case TagType::kSRational:
            return "SRATIONAL";
        case TagType::kShortOrLong:
            return "SHORT or LONG";
        case TagType::kByteOrShort:
            return "BYTE or SHORT";
        case TagType::kAnyNumber:
            return "the samples' type";
    }
    return "";
}

// kWhenOneValue and kWhenOneOfMany print alike, as "one value only"; the two stay apart for
// WhyUnanswered in name_choice.cpp, which warns only on kWhenOneOfMany and kNever.
const char* AnsweredText(Answered answered) {
    switch (answered) {
        case Answered::kAlways:
            return "always";
        case Answered::kWhenOneValue:
        case Answered::kWhenOneOfMany:
            return "one value only";
        case Answered::kWhenText:
            return "as text only";
        case Answered::kNever:
            return "never";
    }
    return "";
}

// The VARIANT type of the answer for the standard's type.
const char* AnswersWith(const PropertyTagReference& r, bool isDate) {
    // Checks run in order: never-answered rows first, then text, then rationals, then the samples'
    // type; anything else answers VT_I4.
    if (r.answered == Answered::kNever) return "-";
    // Sub-second digits share the date rows' converters, but their text is never a date.
    const bool dateText = isDate && std::string_view(r.count) == "20";
    if (r.answered == Answered::kWhenText || r.type == TagType::kAscii)
        return dateText ? "VT_DATE or VT_BSTR" : "VT_BSTR";
    if (r.type == TagType::kRational || r.type == TagType::kSRational) return "VT_R8";
    if (r.type == TagType::kAnyNumber) return "VT_I4 or VT_R8";
    return "VT_I4";
}

// Linear search giving the first reference with this tag, or nullptr when the table has none.
const PropertyTagReference* ReferenceOf(std::uint32_t tag) {
    for (const PropertyTagReference& r : kPropertyTagReferences) {
        if (r.tag == tag) return &r;
    }
    return nullptr;
}

// Why a size name's answer may be 0 although it is always answered.
std::string SizeWhy(const char* what) {
    return std::string("from the header: ") + what +
           "; 0 when not read (an extension other than bmp, pcx, jpg, gif and png, an empty "
           "file, a JPEG without a baseline or progressive frame)";
}

// The three size rows come first, then one row per plug-in table row in that table's order.
std::vector<Row> Rows() {
    std::vector<Row> rows = {
        {"Width", "-", "-", "-", "1", "VT_I4", "1", "always",
         SizeWhy("the image's width in pixels")},
        {"Height", "-", "-", "-", "1", "VT_I4", "1", "always",
         SizeWhy("the image's height in pixels")},
        {"Color Depth", "-", "-", "-", "1", "VT_I4", "1", "always", SizeWhy("bits per pixel")},
    };
    for (const PropertyTagRow& row : kPropertyTagRows) {
        const PropertyTagReference* r = ReferenceOf(row.tag);
        if (r == nullptr) continue;  // the header's test keeps the two tables in step
        char tag[8];
        // Four hex digits, zero-padded: tag 0x10F prints as "0x010F".
        std::snprintf(tag, sizeof tag, "0x%04X", static_cast<unsigned>(row.tag));
        // An empty standard's name marks a tag of GDI+'s own, shown as "none (GDI+)".
        const std::string standard = *r->standardName != '\0' ? r->standardName : "none (GDI+)";
        rows.push_back({Utf8FromUtf16(row.name), tag, standard, TypeText(r->type), r->count,
                        AnswersWith(*r, row.kind == kDate), std::to_string(row.attributes),
                        AnsweredText(r->answered), r->why});
    }
    return rows;
}

}  // namespace

// Every mode gives the same rows in the same order; only text and CSV add a heading line.
std::string NameList(OutputMode mode) {
    const std::vector<Row> rows = Rows();
    std::string out;
    // JSON Lines: each row an object whose keys follow kHeadings' order, with no heading line.
    if (mode == OutputMode::kJson) {
        for (const Row& row : rows) {
            nlohmann::ordered_json line = nlohmann::ordered_json::object();
            for (std::size_t c = 0; c < kColumns; ++c)
                line[kHeadings[c]] = row[c];
            out += line.dump() + '\n';
        }
        return out;
    }
    if (mode == OutputMode::kCsv) {
        // Each row ends in CR LF, as CSV records do, which is why the caller switches standard
        // output to binary first.
        const auto appendRow = [&out](const auto& cells) {
            for (std::size_t c = 0; c < kColumns; ++c) {
                if (c > 0) out += ',';
                AppendCsvField(cells[c], out);
            }
            out += "\r\n";
        };
        appendRow(std::array<std::string, kColumns>{kHeadings[0], kHeadings[1], kHeadings[2],
                                                    kHeadings[3], kHeadings[4], kHeadings[5],
                                                    kHeadings[6], kHeadings[7], kHeadings[8]});
        for (const Row& row : rows)
            appendRow(row);
        return out;
    }
    // Each column is as wide as its longest cell or heading, counted in bytes: for "tag" the
    // heading gives 3 and "0x010F" gives 6, so width 6.
    std::array<std::size_t, kColumns> width{};
    for (std::size_t c = 0; c < kColumns; ++c)
        width[c] = std::string(kHeadings[c]).size();
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < kColumns; ++c)
            width[c] = std::max(width[c], row[c].size());
    }
    // Takes both kHeadings (const char*) and a Row, since each cell is copied into a std::string.
    const auto appendLine = [&](const auto& cells) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string cell = cells[c];
            line += cell;
            // Every column but the last is padded to its width plus two spaces: "-" in the tag
            // column gets 6 - 1 + 2 = 7.
            if (c + 1 < kColumns) line += std::string(width[c] - cell.size() + 2, ' ');
        }
        // A last cell that is empty leaves the previous column's padding at the end of the line;
        // it is dropped here.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + '\n';
    };
    appendLine(kHeadings);
    for (const Row& row : rows)
        appendLine(row);
    return out;
}

}  // namespace pixelfold::host
