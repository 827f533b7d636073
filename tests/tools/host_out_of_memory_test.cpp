// tests/tools/host_out_of_memory_test.cpp: the reference host reading one file while each of its
// allocations in turn fails, as if memory had run out: what it prints for that file is exactly
// what it prints with memory to spare, or the file's E_OUTOFMEMORY failure, or its answers
// without property items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_threads.h"
#include "support/countdown_allocation.h"
#include "support/temp_dir.h"
#include "tools/pixelfold/file_read.h"
#include "tools/pixelfold/name_choice.h"
#include "tools/pixelfold/size_note.h"

namespace pixelfold::host {
namespace {

std::string Shown(const FileOutput& output) {
    return "out: " + output.out + "err: " + output.err + "once: " + output.oncePerRun +
           (output.read ? " read" : "") + (output.failed ? " failed" : "");
}

// The answers of a file whose property items were not loaded: the size names alone. The
// plug-in answers so when its item load runs out of memory, which it does not report; on Linux
// its allocations fail here too, since it takes this program's operator new.
std::vector<Answer> WithoutItems(const PluginSession& session, std::vector<Answer> answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::string& name = i < session.asked().size() ? session.asked()[i] : "Width";
        if (name != "Width" && name != "Height" && name != "Color Depth") answers[i] = Answer{};
    }
    return answers;
}

struct HostCase {
    const char* file;  // in the test's folder
    OutputMode mode;
    bool readable;
};

TEST(HostOutOfMemory, EveryAllocationOfOneFile) {
    const test::TempDir folder;
    std::filesystem::copy_file(PIXELFOLD_SOURCE_DIR "/tools/pixelfold/sample.jpg",
                               folder.path() / "sample.jpg");
    folder.Write("empty.png", {});  // its size is not read: a note on standard error
    const HostCase cases[] = {
        {"sample.jpg", OutputMode::kText, true},
        {"sample.jpg", OutputMode::kJson, false},
        {"empty.png", OutputMode::kCsv, false},
        {"missing.bmp", OutputMode::kText, false},  // a failure with the system's reason
    };
    const NameChoice names = AllNames();
    const PluginSession session(PIXELFOLD_LIBRARY, names.shown, names.asked);
    ASSERT_EQ(session.error(), "");
    const MultithreadedApartment apartment;
    PluginReader reader(session);
    std::vector<Answer> answers;
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Report report(session, ReportOptions{c.mode, false, c.readable, false});
        const std::string path = (folder.path() / c.file).string();
        const FileOutput sparedOutput = ReadFile(report, reader, path, answers);
        const std::string spared = Shown(sparedOutput);
        FileOutput failure;
        report.Failure(path, E_OUTOFMEMORY, failure);
        const std::string outOfMemory = Shown(failure);
        FileOutput itemsLost;
        if (sparedOutput.read) {
            const std::string sizeNote =
                reader.SizeNotRead(answers) ? SizeNotReadReason(path, reader.extensions()) : "";
            report.Values(path, WithoutItems(session, answers), sizeNote, itemsLost);
        }
        const std::string withoutItems = Shown(itemsLost);

        int failures = 0;
        for (long n = 0;; ++n) {
            test::ArmAllocationCountdown(n);
            const FileOutput output = ReadFile(report, reader, path, answers);
            const bool faulted = test::DisarmAllocationCountdown();
            const std::string shown = Shown(output);
            if (shown != spared && shown != withoutItems) {
                ASSERT_EQ(shown, outOfMemory) << "allocation " << n;
                ++failures;
            }
            if (!faulted) break;
        }
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
}  // namespace pixelfold::host
