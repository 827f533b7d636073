// tools/pixelfold/main.cpp: the reference host. Loads the plug-in library and reads values
// from image files exactly as the host application does.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/host_threads.h"
#include "platform/utf8.h"
#include "tools/pixelfold/file_list.h"
#include "tools/pixelfold/name_choice.h"
#include "tools/pixelfold/name_list.h"
#include "tools/pixelfold/ordered_reads.h"
#include "tools/pixelfold/plugin_session.h"
#include "tools/pixelfold/report.h"
#include "tools/pixelfold/standard_output.h"
#include "tools/pixelfold/system_text.h"

namespace pixelfold::host {
namespace {

constexpr int kAllOpened = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageOrPlugin = 2;
constexpr int kInterrupted = 130;  // as a shell reports a program ended by SIGINT

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A file installed with the program: beside it (a build folder, the Windows packages) or, in
// an installation under a root such as /usr, in `installedFolder` relative to the program's
// folder. The first that exists, or else the one beside the program.
std::filesystem::path Installed(const std::filesystem::path& here, const char* name,
                                const char* installedFolder) {
    const std::filesystem::path beside = here / name;
    const std::filesystem::path installed = (here / installedFolder / name).lexically_normal();
    std::error_code error;
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error))
        return installed;
    return beside;
}

// Standard output written in full, or status 2 with the system's reason.
int Flushed(int status) {
    if (FlushOutput()) return status;
    std::cerr << "pixelfold: " << OutputFailure() << "\n";
    return kUsageOrPlugin;
}

// "pixelfold X.Y.Z", then the plug-in file that `plugin` loads and its version.
int PrintVersions(const std::string& plugin) {
    WriteOutput(std::string("pixelfold ") + PIXELFOLD_VERSION + "\n");
    const DynamicLibrary library(plugin);
    if (!library.loaded()) {
        std::cerr << "pixelfold: cannot load " << plugin << ": " << library.error() << "\n";
        return Flushed(kUsageOrPlugin);
    }
    const std::string version = library.FileVersion();
    WriteOutput("plug-in " + library.FilePath() + " " +
                (version.empty() ? "(no version)" : version) + "\n");
    return Flushed(kAllOpened);
}

// -j's value: a whole number from 1 to 1024.
bool ParseJobs(const std::string& text, unsigned& jobs) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    jobs = static_cast<unsigned>(std::stoul(text));
    return jobs >= 1 && jobs <= 1024;
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "2 .txt, 1 not a regular file", and how many that is.
std::string SkippedReasons(const Skipped& skipped, std::size_t& total) {
    total = skipped.notRegular;
    std::string reasons;
    for (const auto& [extension, n] : skipped.byExtension) {
        total += n;
        reasons += (reasons.empty() ? "" : ", ") + std::to_string(n) + " " +
                   (extension.empty() ? std::string("without extension") : "." + extension);
    }
    if (skipped.notRegular > 0) {
        reasons += (reasons.empty() ? "" : ", ") +
                   Count(skipped.notRegular, "not a regular file", "not regular files");
    }
    return reasons;
}

// "12 files read, 1 could not be read, 3 skipped (2 .txt, 1 not a regular file), 1.2 s";
// without `skipped` (a walk stopped while it still runs) the skipped files are not counted.
std::string SummaryLine(const RunOutcome& outcome, const Skipped* skipped, double seconds) {
    std::string skippedText = "skipped files not counted";
    if (skipped != nullptr) {
        std::size_t total = 0;
        const std::string reasons = SkippedReasons(*skipped, total);
        skippedText = std::to_string(total) + " skipped" +
                      (reasons.empty() ? std::string() : " (" + reasons + ")");
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    return Count(outcome.filesRead, "file read", "files read") + ", " +
           std::to_string(outcome.failures) + " could not be read, " + skippedText + ", " + time;
}

// What the walks passed over in folders, and how to read it anyway; empty when nothing.
std::string SkippedTally(const Skipped& skipped, const std::vector<std::string>& extensions) {
    std::size_t total = 0;
    const std::string reasons = SkippedReasons(skipped, total);
    if (total == 0) return {};
    std::string line = Count(total, "file", "files") + " in the folders walked " +
                       (total == 1 ? "was" : "were") + " passed over (" + reasons + ")";
    if (total == skipped.notRegular) return line + ": FIFOs, sockets and devices are not read";
    return line + ": in folders only " + ExtensionList(extensions) +
           " files are read; name a file, or list it with --files-from, to read it anyway";
}

// What Ctrl-C left unread.
std::string StoppedLine(const RunOutcome& outcome) {
    return "stopped by Ctrl-C: " + Count(outcome.filesNotRead, "file", "files") + " found " +
           (outcome.filesNotRead == 1 ? "was" : "were") + " not read" +
           (outcome.walkedAll ? std::string()
                              : ", and what the walk had not reached yet was not searched");
}

// A list of paths must be a file, or a pipe the shell opened for this run (/dev/fd/N, from
// `--files-from <(find ...)`), or standard input: a folder, a named FIFO or a device is
// refused, since reading it would fail or wait for ever. Empty when `list` may be read.
std::string ListRefusal(const std::string& list) {
    if (list.rfind("/dev/fd/", 0) == 0 || list.rfind("/proc/self/fd/", 0) == 0 ||
        list == "/dev/stdin")
        return {};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(
        std::filesystem::path(std::u8string(list.begin(), list.end())), error);
    const char* what = nullptr;
    switch (status.type()) {
        case std::filesystem::file_type::directory:
            what = "a folder";
            break;
        case std::filesystem::file_type::fifo:
            what = "a FIFO";
            break;
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            what = "a device";
            break;
        case std::filesystem::file_type::socket:
            what = "a socket";
            break;
        default:
            return {};
    }
    return std::string(what) +
           ", not a file that lists paths; give such a file, or - to read the list from "
           "standard input (a folder is read by naming it as a PATH)";
}

// Logical processors, at most 8: more threads than that only wait for the same storage.
unsigned DefaultJobs() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(processors, 1u, 8u);
}

int Run(int argc, char** argv) {
    const std::filesystem::path here = ExecutablePath().parent_path();
    std::string plugin = Utf8(Installed(here, PluginLibraryFileName(), "../lib/pixelfold"));
    std::string nameList;
    std::string filesFrom;
    std::vector<std::string> paths;
    bool json = false;
    bool csv = false;
    bool nullSeparated = false;
    bool all = false;
    bool version = false;
    bool listNames = false;
    bool summary = false;
    bool raw = false;
    bool readable = false;
    std::string jobsText = std::to_string(DefaultJobs());

    CLI::App app(
        "Reads width, height, colour depth and metadata from image files through the "
        "Pixelfold plug-in, as its host application does.",
        "pixelfold");
    app.add_flag("--version", version,
                 "Print this program's version and the plug-in file it loads with its version");
    app.add_flag("--list-names", listNames,
                 "Print every name the plug-in answers, with its tag, the standard's name of "
                 "the tag, its type and when it can be answered (docs/names.md), and stop");
    app.add_option("--plugin", plugin, "The plug-in library to load")->capture_default_str();
    CLI::Option* namesOption =
        app.add_option("--names", nameList,
                       "Names to ask for, comma-separated, in this order (default: Width, "
                       "Height, Color Depth and the 217 metadata names; --list-names lists "
                       "them, with the standard's names of their tags, which are taken too)");
    app.add_flag("--all", all, "Also list the names the plug-in did not answer");
    CLI::Option* rawOption = app.add_flag(
        "-n,--raw", raw,
        "Print values as the plug-in answers them (numbers and codes), not as people read them");
    app.add_flag("--readable", readable,
                 "With --json or --csv: values as people read them (codes in words, units), as "
                 "text output shows them")
        ->excludes(rawOption);
    CLI::Option* jsonOption = app.add_flag("--json", json, "One JSON object per file (JSON Lines)");
    app.add_flag("--csv", csv,
                 "CSV (RFC 4180): a header row, then one row per file with a cell per name "
                 "and an error column")
        ->excludes(jsonOption);
    app.add_option("-j,--jobs", jobsText,
                   "Files read at the same time, 1 to 1024 (default: the logical processors, at "
                   "most 8)")
        ->capture_default_str();
    app.add_flag("--summary", summary,
                 "End with a line of how many files were read, could not be read or were "
                 "skipped, however short the run (on a terminal, runs over a second do)");
    CLI::Option* filesFromOption =
        app.add_option("--files-from", filesFrom,
                       "Also read the paths listed in FILE, one per line (- for standard input)");
    app.add_flag("--null", nullSeparated,
                 "The list of --files-from is separated by NUL bytes (find -print0)")
        ->needs(filesFromOption);
    app.add_option("PATH", paths, "Image files or folders (walked recursively)");
    // A Windows path may begin with '/' (a root-relative path): only the options above are
    // options.
    app.allow_windows_style_options(false);
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    arguments.erase(arguments.begin());
    std::reverse(arguments.begin(), arguments.end());  // the order CLI11 takes
    try {
        app.parse(arguments);
    } catch (const CLI::CallForHelp& e) {
        std::ostringstream help;
        std::ostringstream error;
        const int status = app.exit(e, help, error) == 0 ? kAllOpened : kUsageOrPlugin;
        WriteOutput(help.str());
        std::cerr << error.str();
        return Flushed(status);
    } catch (const CLI::ParseError& e) {
        std::cerr << "pixelfold: " << e.what() << "\n"
                  << "Run 'pixelfold --help' for the options.\n";
        return kUsageOrPlugin;
    }
    unsigned jobs = 0;
    if (!ParseJobs(jobsText, jobs)) {
        std::cerr << "pixelfold: -j/--jobs: '" << jobsText
                  << "' is not a number of files from 1 to 1024\n";
        return kUsageOrPlugin;
    }
    if (version) return PrintVersions(plugin);
    const OutputMode mode = csv ? OutputMode::kCsv : json ? OutputMode::kJson : OutputMode::kText;
    if (listNames) {
        if (mode == OutputMode::kCsv) UseBinaryStandardOutput();
        WriteOutput(NameList(mode));
        return Flushed(kAllOpened);
    }
    const NameChoice names = namesOption->count() > 0 ? ChooseNames(nameList) : AllNames();
    for (const std::string& error : names.errors)
        std::cerr << "pixelfold: " << error << "\n";
    if (!names.errors.empty()) return kUsageOrPlugin;
    for (const std::string& warning : names.warnings)
        std::cerr << "pixelfold: " << warning << "\n";
    if (paths.empty() && filesFrom.empty()) {
        paths.push_back(Utf8(Installed(here, "sample.jpg", "../share/pixelfold")));
        std::cerr << "pixelfold: no PATH given; reading the sample image " << paths.back() << "\n";
    }
    std::ifstream listFile;
    if (!filesFrom.empty() && filesFrom != "-") {
        const std::string refusal = ListRefusal(filesFrom);
        if (!refusal.empty()) {
            std::cerr << "pixelfold: --files-from: " << filesFrom << " is " << refusal << "\n";
            return kUsageOrPlugin;
        }
        listFile.open(std::filesystem::path(std::u8string(filesFrom.begin(), filesFrom.end())),
                      std::ios::binary);
        if (!listFile) {
            const std::string why = WhyFileCannotBeOpened(filesFrom);
            std::cerr << "pixelfold: --files-from: cannot read the list " << filesFrom << ": "
                      << (why.empty() ? "it cannot be opened" : SystemReason(why)) << "\n";
            return kUsageOrPlugin;
        }
    }
    if (filesFrom == "-") UseBinaryStandardInput();
    std::istream* list = filesFrom.empty() ? nullptr : filesFrom == "-" ? &std::cin : &listFile;

    PluginSession session(plugin, names.shown, names.asked);
    if (!session.error().empty()) {
        std::cerr << "pixelfold: " << session.error() << "\n";
        return kUsageOrPlugin;
    }
    const Report report(session,
                        ReportOptions{mode, all, mode == OutputMode::kText ? !raw : readable,
                                      namesOption->count() > 0});
    // CSV rows end in CR LF themselves.
    if (mode == OutputMode::kCsv) UseBinaryStandardOutput();
    WriteOutput(report.Header());
    FileWalker walker(session.extensions());
    const char separator = nullSeparated ? '\0' : '\n';
    const auto started = std::chrono::steady_clock::now();
    CatchInterrupt();
    const auto walk = [&](const TakeFound& take) {
        for (const std::string& path : paths) {
            if (!walker.Walk(path, take)) return std::string();
        }
        if (list == nullptr) return std::string();
        const std::string stopped = ForEachListedPath(
            *list, separator, [&](const std::string& path) { return walker.Walk(path, take); });
        return stopped.empty() ? stopped : "--files-from " + filesFrom + ": " + stopped;
    };
    // One reader needs no other thread, unless the list comes from standard input, where the
    // walk may wait for a terminal that Ctrl-C cannot interrupt.
    const RunOutcome outcome = jobs == 1 && filesFrom != "-"
                                   ? ReadOneByOne(session, report, walk)
                                   : ReadInOrder(session, report, jobs, walk);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // What the walk passed over may be read only once it has ended.
    const Skipped* skipped = outcome.walkEnded ? &walker.skipped() : nullptr;
    const bool outputWritten = FlushOutput();
    if (!outputWritten) {
        // A full disk, say: what was printed is not all there.
        std::cerr << "pixelfold: " << OutputFailure() << "\n";
    } else if (!outcome.stopped.empty()) {
        std::cerr << "pixelfold: " << outcome.stopped << "\n";
    } else if (skipped != nullptr) {
        const std::string tally = SkippedTally(*skipped, session.extensions());
        if (!tally.empty()) std::cerr << "pixelfold: " << tally << "\n";
    }
    if (summary || (seconds > 1.0 && StandardErrorIsTerminal()))
        std::cerr << "pixelfold: " << SummaryLine(outcome, skipped, seconds) << "\n";
    if (outcome.interrupted) std::cerr << "pixelfold: " << StoppedLine(outcome) << "\n";
    const int status = outcome.interrupted                          ? kInterrupted
                       : !outputWritten || !outcome.stopped.empty() ? kUsageOrPlugin
                       : outcome.failures > 0                       ? kSomeFailed
                                                                    : kAllOpened;
    if (outcome.interrupted || !outcome.walkEnded) {
        // The walk may still be running on its own thread, on this frame's walker: end here,
        // without unwinding.
        std::cerr.flush();
        std::_Exit(status);
    }
    return status;
}

}  // namespace
}  // namespace pixelfold::host

int main(int argc, char** argv) {
    pixelfold::LoadLibrariesFromSystemOnly();
    std::ios::sync_with_stdio(false);  // output goes through std::cout and std::cerr only
    // The list of --files-from is read on the walking thread while another writes std::cout,
    // which reading std::cin would otherwise flush.
    std::cin.tie(nullptr);
    try {
        return pixelfold::host::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pixelfold: " << e.what() << "\n";
        return 2;
    }
}
