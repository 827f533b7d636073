// tests/plugin/read_fault_test.cpp: a read error at every read of real images of each format,
// header and property items alike: the host gets either exactly the answers of a read that
// met no error, or a failure with the code of a file that cannot be read; never other answers,
// never part of the items.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "bytes/read_fault.h"
#include "pixelfold/property_names.h"
#include "support/bytes.h"
#include "support/corpus_table.h"
#include "support/plugin_objects.h"
#include "support/temp_dir.h"
#include "support/wide_text.h"

namespace pixelfold::test {
namespace {

// What a read of every name gave: the result of OpenNavigator, then per name whether it was
// answered and how.
struct Outcome {
    HRESULT opened = S_OK;
    std::vector<std::string> answers;
};

std::string AnswerText(ValueRequest& r) {
    if (r.found == 0) return "-";
    switch (r.value.vt) {
        case VT_I4:
            return std::string("i").append(std::to_string(r.value.lVal));
        case VT_R8:
            return std::string("r").append(std::to_string(r.value.dblVal));
        case VT_DATE:
            return std::string("d").append(std::to_string(r.value.date));
        case VT_BSTR:
            return std::string("s").append(
                Utf8FromWide(r.value.bstrVal == nullptr ? WTEXT("") : r.value.bstrVal));
        default:
            return std::string("t").append(std::to_string(r.value.vt));
    }
}

Outcome ReadEveryName(const WideString& path) {
    std::vector<RequestEntry> names = {{WTEXT("Width")}, {WTEXT("Height")}, {WTEXT("Color Depth")}};
    for (const PropertyTagRow& row : kPropertyTagRows)
        names.push_back({row.name});
    Outcome out;
    const ComRef<IVltFileFormat> format = NewFormatObject();
    ComRef<IVltFileNavigator> navigator;
    out.opened = OpenNavigatorOf(format.get(), path, navigator);
    if (out.opened != S_OK) return out;
    RequestArray requests(names);
    EXPECT_EQ(S_OK, GetValuesOf(navigator.get(), requests));
    for (std::size_t i = 0; i < names.size(); ++i)
        out.answers.push_back(AnswerText(requests[i]));
    return out;
}

void AppendChunk(Bytes& b, std::string_view type, std::string_view text, std::size_t zeros = 0) {
    AppendBe32(b, static_cast<std::uint32_t>(text.size() + zeros));
    AppendText(b, type);
    AppendText(b, text);
    AppendZeros(b, zeros);
    AppendBe32(b, 0);  // the checksum, which the readers do not check
}

// A PNG whose text chunks stand before and after 3 MiB of image data: its items take several
// reads, so that an error at a later one meets items already read.
Bytes PngWithTextAroundData() {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(b, "IHDR", std::string_view("\0\0\0\x01\0\0\0\x01\x08\0\0\0\0", 13));
    AppendChunk(b, "tEXt", std::string_view("Title\0before", 12));
    AppendChunk(b, "IDAT", "", 3u << 20);
    AppendChunk(b, "tEXt", std::string_view("Author\0after", 12));
    AppendChunk(b, "IEND", "");
    return b;
}

TEST(ReadFaultTest, AnErrorAtAnyReadGivesTheSameAnswersOrAFailure) {
    TempDir dir;
    std::vector<std::filesystem::path> paths = {dir.Write("text.png", PngWithTextAroundData())};
    const char* files[] = {
        "exif-samples/jpg/Canon_40D.jpg",
        "exif-samples/tiff/Arbitro.tiff",
        "pngsuite/cten0g04.png",
        "pngsuite/exif2c08.png",
        "pygif-test-suite/all-blues.gif",
        "bmpsuite/g/pal8.bmp",
        "pillow/01r_00.pcx",
        "exif-samples/jpg/gps/DSCN0010.jpg",
    };
    for (const char* name : files) {
        if (std::filesystem::exists(CorpusDir() / PathFromUtf8(name)))
            paths.push_back(CorpusDir() / PathFromUtf8(name));
    }
    int files_read = 0;
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        const WideString wide = WideFromPath(path);
        constexpr unsigned kMany = 1u << 30;
        ArmReadFault(kMany);
        const Outcome clean = ReadEveryName(wide);
        const unsigned reads = kMany - ReadsBeforeFault();
        DisarmReadFault();
        ASSERT_EQ(S_OK, clean.opened);
        if (reads == 0) continue;  // read by GDI+ alone (a TIFF under Wine): nothing to fail
        ++files_read;
        for (unsigned n = 0; n < reads; ++n) {
            SCOPED_TRACE("the read after " + std::to_string(n) + " good ones fails");
            ArmReadFault(n);
            const Outcome faulty = ReadEveryName(wide);
            EXPECT_FALSE(ReadFaultArmed()) << "the fault never came";
            DisarmReadFault();
            if (faulty.opened != S_OK) {
                EXPECT_EQ(FILE_E_CANNOT_OPEN, faulty.opened);
                continue;
            }
            // The header answers stand; the metadata is all there or all absent.
            std::vector<std::string> withoutItems(clean.answers.begin(), clean.answers.begin() + 3);
            withoutItems.resize(clean.answers.size(), "-");
            EXPECT_TRUE(faulty.answers == clean.answers || faulty.answers == withoutItems);
        }
    }
    std::cout << "[ files    ] " << files_read << " files, a read error at each of their reads\n";
}

}  // namespace
}  // namespace pixelfold::test
