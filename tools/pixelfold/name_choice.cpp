// tools/pixelfold/name_choice.cpp: names checked against the public header's tables, with the
// standard's names of tags as aliases and the nearest names suggested for a mistyped one.
#include "tools/pixelfold/name_choice.h"

#include <algorithm>
#include <set>
#include <utility>

#include "pixelfold/property_names.h"
#include "pixelfold/utf8.hpp"

namespace pixelfold::host {
namespace {

constexpr const char* kSizeNames[] = {"Width", "Height", "Color Depth"};

std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Names other tools give tags of the primary image, each with the standard's name of the tag.
struct Alias {
    const char* alias;
    const char* standardName;
};
constexpr Alias kAliases[] = {
    {"DateTaken", "DateTimeOriginal"},
    {"CreateDate", "DateTimeDigitized"},
    {"ModifyDate", "DateTime"},
    {"ISO", "ISOSpeedRatings"},
    {"ExposureCompensation", "ExposureBiasValue"},
    {"Description", "ImageDescription"},
    {"Author", "Artist"},
};

// Names people use for what no single name answers, and what to ask instead.
struct Hint {
    const char* name;
    const char* hint;
};
constexpr Hint kHints[] = {
    {"GPSPosition",
     "the position is GPSLatitude and GPSLongitude, three values each, which the plug-in does "
     "not answer; GPSLatitudeRef, GPSLongitudeRef and GPSAltitude are answered"},
    {"GPSCoordinates",
     "the position is GPSLatitude and GPSLongitude, three values each, which the plug-in does "
     "not answer; GPSLatitudeRef, GPSLongitudeRef and GPSAltitude are answered"},
    {"ImageSize", "ask for Width and Height, which give the size from the file's header"},
};

struct Known {
    std::string name;    // as --list-names shows it
    std::string asked;   // the plug-in's name
    bool common = true;  // a standard's name or an alias, which suggestions offer first
};

// Every name a user may write: the plug-in's, the standard's and the aliases.
const std::vector<Known>& KnownNames() {
    static const std::vector<Known> known = [] {
        std::vector<Known> out;
        for (const char* name : kSizeNames)
            out.push_back(Known{name, name});
        for (const PropertyTagRow& row : kPropertyTagRows) {
            const std::string name = Utf8FromUtf16(row.name);
            out.push_back(Known{name, name, false});
        }
        for (const PropertyTagReference& r : kPropertyTagReferences) {
            if (*r.standardName == '\0') continue;  // GDI+'s own tags, thumbnails' among them
            for (const PropertyTagRow& row : kPropertyTagRows) {
                if (row.tag == r.tag) out.push_back(Known{r.standardName, Utf8FromUtf16(row.name)});
            }
        }
        for (const Alias& a : kAliases) {
            for (std::size_t i = 0, n = out.size(); i < n; ++i) {
                if (out[i].name == a.standardName) out.push_back(Known{a.alias, out[i].asked});
            }
        }
        return out;
    }();
    return known;
}

// Edits (insertions, deletions, substitutions) from `a` to `b`.
std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The three known names nearest to `wanted`: those that hold it first, then by edits, the
// standard's names and the aliases before the plug-in's at the same distance.
std::string Nearest(const std::string& wanted) {
    const std::string folded = Folded(wanted);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const Known& k : KnownNames()) {
        const std::string name = Folded(k.name);
        const bool holds = folded.size() >= 3 && name.find(folded) != std::string::npos;
        const std::size_t distance = 2 * Distance(folded, name) + (k.common ? 0 : 1);
        ranked.emplace_back(holds ? distance : 1000 + distance, k.name);
    }
    std::sort(ranked.begin(), ranked.end());
    std::string out;
    for (std::size_t i = 0; i < 3 && i < ranked.size(); ++i)
        out += (i > 0 ? ", " : "") + ranked[i].second;
    return out;
}

// Why ordinary files leave the plug-in's name `asked` unanswered, or empty when they may
// answer it.
std::string WhyUnanswered(const std::string& asked) {
    for (const PropertyTagRow& row : kPropertyTagRows) {
        if (Utf8FromUtf16(row.name) != asked) continue;
        for (const PropertyTagReference& r : kPropertyTagReferences) {
            if (r.tag == row.tag &&
                (r.answered == Answered::kNever || r.answered == Answered::kWhenOneOfMany))
                return r.why;
        }
    }
    return {};
}

}  // namespace

NameChoice AllNames() {
    NameChoice choice;
    for (const char* name : kSizeNames)
        choice.shown.push_back(name);
    for (const PropertyTagRow& row : kPropertyTagRows)
        choice.shown.push_back(Utf8FromUtf16(row.name));
    choice.asked = choice.shown;
    return choice;
}

NameChoice ChooseNames(const std::string& list) {
    NameChoice choice;
    if (Trimmed(list).empty()) {
        choice.errors.push_back("--names: no name given; pixelfold --list-names lists them");
        return choice;
    }
    std::set<std::string> seen;
    std::size_t start = 0;
    for (std::size_t position = 1;; ++position) {
        const std::size_t comma = list.find(',', start);
        const std::string name = Trimmed(list.substr(start, comma - start));
        if (name.empty()) {
            choice.errors.push_back("--names: name " + std::to_string(position) +
                                    " is empty; give names separated by commas, such as "
                                    "--names Width,Height (pixelfold --list-names lists them)");
        } else if (seen.insert(Folded(name)).second) {
            const auto known =
                std::find_if(KnownNames().begin(), KnownNames().end(),
                             [&](const Known& k) { return Folded(k.name) == Folded(name); });
            const auto hint =
                std::find_if(std::begin(kHints), std::end(kHints),
                             [&](const Hint& h) { return Folded(h.name) == Folded(name); });
            if (known == KnownNames().end() && hint != std::end(kHints)) {
                choice.errors.push_back("--names: no such name '" + name + "': " + hint->hint);
            } else if (known == KnownNames().end()) {
                choice.errors.push_back("--names: no such name '" + name + "'; the nearest are " +
                                        Nearest(name) + " (pixelfold --list-names lists them all)");
            } else {
                choice.shown.push_back(name);
                choice.asked.push_back(known->asked);
                const std::string why = WhyUnanswered(known->asked);
                if (!why.empty()) {
                    choice.warnings.push_back("--names: " + name +
                                              " goes unanswered for ordinary files, whose item "
                                              "holds " +
                                              why);
                }
            }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return choice;
}

}  // namespace pixelfold::host
