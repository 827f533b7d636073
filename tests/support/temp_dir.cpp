// tests/support/temp_dir.cpp: a private folder for one test, removed with everything in it.
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "support/wide_text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace pixelfold::test {
namespace {

#if defined(_WIN32)
// Removes `folder` (an extended-length path) and everything in it.
void RemoveLongTree(const std::wstring& folder) {
    // FindFirstFileW also lists "." and "..", which are skipped so that the recursion never climbs
    // to a parent or revisits this folder.
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                // Subfolders are emptied first, since RemoveDirectoryW at the end removes only an
                // empty folder.
                RemoveLongTree(path);
            } else {
                // DeleteFileW refuses a read-only file, so its attributes are cleared first.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}
#endif

}  // namespace

TempDir::TempDir() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // A clash with an existing name makes create_directory return false and another random name is
    // tried; after 100 clashes the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / ("pixelfold-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error_code overloads keep the destructor from throwing; any failure is left unreported.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
#if defined(_WIN32)
    // What lies past 260 characters is reached only by the extended-length form of its path.
    if (std::filesystem::exists(path_, ignored)) {
        const std::filesystem::path full = std::filesystem::absolute(path_, ignored);
        RemoveLongTree(L"\\\\?\\" + full.lexically_normal().make_preferred().wstring());
    }
#endif
}

std::filesystem::path TempDir::Write(const std::string& name,
                                     const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / name;
    // trunc replaces a file written earlier under the same name; the one check after write catches
    // a failed open as well as a failed write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

WideString TempDir::WidePath(const std::string& name) const {
    return WideFromPath(path_ / name);
}

}  // namespace pixelfold::test
