// tools/pixelfold/report.h: what a run prints for each file: readable blocks, JSON Lines or
// CSV rows.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/pixelfold/plugin_session.h"

namespace pixelfold::host {

enum class OutputMode { kText, kJson, kCsv };

// What a run prints for one file, made on the thread that read it and printed in order later.
struct FileOutput {
    std::string out;         // standard output
    std::string err;         // standard error
    std::string oncePerRun;  // for standard error, but only the first time in a run
    bool read = false;       // a file read
    bool failed = false;     // a file or folder that could not be read
};

struct ReportOptions {
    OutputMode mode = OutputMode::kText;
    // Also name the values the plug-in did not answer (text and JSON; a CSV row always has a
    // cell for every name).
    bool listUnanswered = false;
    // Values as people read them (codes in words, units) rather than as the plug-in typed them.
    bool readable = false;
    // The names were chosen: say so when a file lacks the TIFF tags of the size asked for.
    bool namesChosen = false;
};

class Report {
  public:
    Report(const PluginSession& session, const ReportOptions& options);

    // What standard output starts with: the CSV header row; empty for the other modes.
    std::string Header() const;
    // One file's answers (one per name, and maybe more after them, which are not printed).
    // `sizeNotRead`: why Width, Height and Color Depth are all 0, or empty; a note in text
    // output and a line on standard error in every mode.
    void Values(const std::string& path, const std::vector<Answer>& answers,
                const std::string& sizeNotRead, FileOutput& output) const;
    // A file that could not be read: a line on standard error in every mode, and in JSON and
    // CSV its place in standard output. `message` says why; the meaning of `hr` when it is
    // empty.
    void Failure(const std::string& path, HRESULT hr, FileOutput& output,
                 const std::string& message = {}) const;
    // A folder that could not be listed, with the system's reason, as a failure.
    void WalkError(const std::string& path, const std::string& reason, bool accessDenied,
                   FileOutput& output) const;

  private:
    void CsvRow(const std::string& path, const std::vector<Answer>* answers,
                const std::string& error, std::string& out) const;
    // The answer to name `i` as it is printed: itself, or its readable text in `scratch`.
    const Answer& Shown(std::size_t i, const Answer& answer, Answer& scratch) const;

    const PluginSession& session_;
    OutputMode mode_;
    bool listUnanswered_;
    bool readable_;
    bool namesChosen_;
    // CSV: each name once, in the order first asked, with the index of that first request.
    std::vector<std::size_t> csvColumns_;
    // JSON: each name as a JSON string, made once.
    std::vector<std::string> jsonNames_;
};

// Appends one CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
void AppendCsvField(const std::string& text, std::string& out);
// A result code as "0x80040213".
std::string HexCode(HRESULT hr);
// The host's name for a result code ("FILE_E_NOT_FOUND"), and what it means.
std::string ResultName(HRESULT hr);
std::string ResultMessage(HRESULT hr);
// A date as ISO 8601 local date-time text, "2021-07-14T09:05:33".
std::string IsoDateTime(const CalendarDate& date);

}  // namespace pixelfold::host
