// tools/pixelfold/report.cpp: formatting answers as text, JSON and CSV (RFC 4180).
#include "tools/pixelfold/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "pixelfold/utf8.hpp"
#include "platform/utf8.h"
#include "tools/pixelfold/readable_values.h"

namespace pixelfold::host {
namespace {

using Json = nlohmann::ordered_json;

// FILE_E_* are the host's own codes; the rest are COM's.
struct ResultText {
    HRESULT hr;
    const char* name;
    const char* message;
};
constexpr ResultText kResults[] = {
    {static_cast<HRESULT>(0x8004020Bu), "FILE_E_CANNOT_OPEN", "the file exists but cannot be read"},
    {static_cast<HRESULT>(0x80040213u), "FILE_E_NOT_FOUND", "no such file"},
    {static_cast<HRESULT>(0x80040229u), "FILE_E_BAD_FORMAT",
     "the header does not fit the format its extension names"},
    {static_cast<HRESULT>(0x80070057u), "E_INVALIDARG", "the path has no extension"},
    {static_cast<HRESULT>(0x8007000Eu), "E_OUTOFMEMORY", "out of memory"},
    {static_cast<HRESULT>(0x80004005u), "E_FAIL", "the file ends inside its header"},
    {static_cast<HRESULT>(0x80004003u), "E_POINTER", "a required pointer was null"},
    {static_cast<HRESULT>(0x80070005u), "E_ACCESSDENIED", "access denied"},
};

const ResultText* FindResult(HRESULT hr) {
    for (const ResultText& r : kResults) {
        if (r.hr == hr) return &r;
    }
    return nullptr;
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A date the host cannot show as calendar fields (outside the years 100 to 9999) keeps its
// OLE number.
bool CalendarDateShown(const Answer& a) {
    return a.date.year != 0;
}

Json JsonValue(const Answer& a) {
    switch (a.type) {
        case Answer::Type::kInteger:
            return a.integer;
        case Answer::Type::kReal:
            if (!std::isfinite(a.real)) return NumberText(a.real);
            return a.real;
        case Answer::Type::kDate:
            if (!CalendarDateShown(a))
                return std::isfinite(a.real) ? Json(a.real) : Json(NumberText(a.real));
            return IsoDateTime(a.date);
        case Answer::Type::kText:
            return a.text;
        default:
            return nullptr;
    }
}

// One line per value: line breaks shown as \n.
std::string PlainValue(const Answer& a) {
    switch (a.type) {
        case Answer::Type::kInteger:
            return std::to_string(a.integer);
        case Answer::Type::kReal:
            return NumberText(a.real);
        case Answer::Type::kDate:
            if (!CalendarDateShown(a))
                return NumberText(a.real) + " (an OLE date outside the years 100 to 9999)";
            return IsoDateTime(a.date);
        case Answer::Type::kText: {
            std::string text;
            for (const char c : a.text) {
                if (c == '\r') continue;
                text += c == '\n' ? std::string("\\n") : std::string(1, c);
            }
            return text;
        }
        default:
            return "(empty)";
    }
}

// Text as valid UTF-8: each byte that is not part of a valid sequence becomes U+FFFD.
std::string ValidUtf8(const std::string& text) {
    return Utf8FromUtf16(Utf16FromUtf8(text));
}

// A value as its JSON text shows it, without the quotes of a JSON string.
std::string CsvValue(const Answer& a) {
    const Json value = JsonValue(a);
    if (value.is_null()) return {};
    if (value.is_string()) return ValidUtf8(value.get<std::string>());
    return value.dump();
}

constexpr char kCsvLineEnd[] = "\r\n";

std::string JsonText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A path as a JSON string that gives back its bytes: each byte that is not part of valid UTF-8
// is written as the escaped lone surrogate U+DC00 + byte ("\udcff"), the form Python's
// json.loads and os.fsencode turn back into the byte.
std::string JsonPath(const std::string& path) {
    const std::basic_string<OLECHAR> wide = Utf16FromFileName(path);
    std::string out = "\"";
    std::basic_string<OLECHAR> run;
    const auto flush = [&] {
        const std::string text = JsonText(Json(Utf8FromUtf16(run)));
        out.append(text, 1, text.size() - 2);
        run.clear();
    };
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const OLECHAR c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            run.push_back(c);
            run.push_back(wide[++i]);
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            flush();
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            run.push_back(c);
        }
    }
    flush();
    return out + '"';
}

}  // namespace

void AppendCsvField(const std::string& text, std::string& out) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string HexCode(HRESULT hr) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << static_cast<std::uint32_t>(hr);
    return out.str();
}

std::string ResultName(HRESULT hr) {
    const ResultText* r = FindResult(hr);
    return r != nullptr ? r->name : HexCode(hr);
}

std::string ResultMessage(HRESULT hr) {
    const ResultText* r = FindResult(hr);
    return r != nullptr ? r->message : "the plug-in could not read the file";
}

std::string IsoDateTime(const CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month,
                  date.day, date.hour, date.minute, date.second);
    return text;
}

Report::Report(const PluginSession& session, const ReportOptions& options)
    : session_(session),
      mode_(options.mode),
      listUnanswered_(options.listUnanswered),
      readable_(options.readable),
      namesChosen_(options.namesChosen) {
    const std::vector<std::string>& names = session_.names();
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (seen.insert(names[i]).second) csvColumns_.push_back(i);
        jsonNames_.push_back(JsonText(Json(names[i])));
    }
}

std::string Report::Header() const {
    if (mode_ != OutputMode::kCsv) return {};
    std::string out = "path";
    for (const std::size_t column : csvColumns_) {
        out += ',';
        AppendCsvField(ValidUtf8(session_.names()[column]), out);
    }
    return out + ",error" + kCsvLineEnd;
}

const Answer& Report::Shown(std::size_t i, const Answer& answer, Answer& scratch) const {
    if (!readable_) return answer;
    std::optional<std::string> text = ReadableValue(session_.asked()[i], answer);
    if (!text) return answer;
    scratch = Answer{};
    scratch.type = Answer::Type::kText;
    scratch.text = std::move(*text);
    return scratch;
}

void Report::CsvRow(const std::string& path, const std::vector<Answer>* answers,
                    const std::string& error, std::string& out) const {
    // The path's own bytes, UTF-8 or not, so that a script can reach the file.
    AppendCsvField(path, out);
    Answer scratch;
    for (const std::size_t column : csvColumns_) {
        out += ',';
        if (answers != nullptr && (*answers)[column].answered())
            AppendCsvField(CsvValue(Shown(column, (*answers)[column], scratch)), out);
    }
    out += ',';
    AppendCsvField(ValidUtf8(error), out);
    out += kCsvLineEnd;
}

void Report::Values(const std::string& path, const std::vector<Answer>& answers,
                    const std::string& sizeNotRead, FileOutput& output) const {
    output.read = true;
    const std::vector<std::string>& names = session_.names();
    std::string& out = output.out;
    if (!sizeNotRead.empty())
        output.err += "pixelfold: " + path + ": size not read: " + sizeNotRead + '\n';
    for (std::size_t i = 0; namesChosen_ && i < names.size(); ++i) {
        // The TIFF tags of the image's size, which people take for its size.
        const std::string& asked = session_.asked()[i];
        if (answers[i].answered() ||
            (asked != "PropertyTagImageWidth" && asked != "PropertyTagImageHeight"))
            continue;
        output.oncePerRun = "pixelfold: " + names[i] + " is a TIFF tag, which " + path +
                            " does not hold (most JPEG, PNG and GIF files do not); Width and "
                            "Height give the size of every file from its header\n";
        break;
    }
    if (mode_ == OutputMode::kCsv) {
        CsvRow(path, &answers, {}, out);
        return;
    }
    if (mode_ == OutputMode::kJson) {
        // Written piece by piece, each piece as the whole line's dump would write it: an
        // object of hundreds of names is not built and searched for every file.
        out += "{\"path\":" + JsonPath(path) + ",\"values\":{";
        bool first = true;
        Answer scratch;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!answers[i].answered()) continue;
            if (!first) out += ',';
            first = false;
            out += jsonNames_[i];
            out += ':';
            // Whole numbers as the library writes them, without making a JSON value of each.
            const Answer& shown = Shown(i, answers[i], scratch);
            out += shown.type == Answer::Type::kInteger ? std::to_string(shown.integer)
                                                        : JsonText(JsonValue(shown));
        }
        out += '}';
        if (listUnanswered_) {
            out += ",\"unanswered\":[";
            first = true;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (answers[i].answered()) continue;
                if (!first) out += ',';
                first = false;
                out += jsonNames_[i];
            }
            out += ']';
        }
        out += "}\n";
        return;
    }
    std::size_t width = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (answers[i].answered() || listUnanswered_) width = std::max(width, names[i].size());
    }
    out += path + '\n';
    if (!sizeNotRead.empty()) out += "  (size not read: " + sizeNotRead + ")\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!answers[i].answered() && !listUnanswered_) continue;
        Answer scratch;
        const std::string value =
            answers[i].answered() ? PlainValue(Shown(i, answers[i], scratch)) : "(unanswered)";
        out += "  " + names[i] + std::string(width - names[i].size() + 2, ' ') + value + '\n';
    }
}

void Report::Failure(const std::string& path, HRESULT hr, FileOutput& output,
                     const std::string& message) const {
    output.failed = true;
    const std::string why = message.empty() ? ResultMessage(hr) : message;
    // Standard error hears of it in every mode: a person who sends the output to a file still
    // sees what was not read, and why.
    output.err +=
        "pixelfold: " + path + ": " + ResultName(hr) + " (" + HexCode(hr) + "): " + why + '\n';
    if (mode_ == OutputMode::kCsv) {
        CsvRow(path, nullptr, ResultName(hr) + ": " + why, output.out);
    } else if (mode_ == OutputMode::kJson) {
        const Json error = {{"hresult", HexCode(hr)}, {"name", ResultName(hr)}, {"message", why}};
        output.out += "{\"path\":" + JsonPath(path) + ",\"error\":" + JsonText(error) + "}\n";
    }
}

void Report::WalkError(const std::string& path, const std::string& reason, bool accessDenied,
                       FileOutput& output) const {
    const HRESULT hr = accessDenied ? static_cast<HRESULT>(0x80070005u)   // E_ACCESSDENIED
                                    : static_cast<HRESULT>(0x80004005u);  // E_FAIL
    Failure(path, hr, output, "cannot read the folder: " + reason);
}

}  // namespace pixelfold::host
