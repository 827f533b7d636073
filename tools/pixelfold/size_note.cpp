// tools/pixelfold/size_note.cpp: the reasons, from the path as the plug-in sees it and the
// file's length.
#include "tools/pixelfold/size_note.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "tools/pixelfold/file_list.h"

namespace pixelfold::host {
namespace {

namespace fs = std::filesystem;

// Both '/' and the platform's preferred separator end a folder part of the path.
bool IsSeparator(char c) {
    return c == '/' || c == static_cast<char>(fs::path::preferred_separator);
}

// Only A to Z are lowered; the bytes of non-ASCII UTF-8 pass through unchanged.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string SizeNotReadReason(const std::string& path, const std::vector<std::string>& served) {
    const std::size_t dot = path.rfind('.');
    const auto separator = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    // The index just past the last separator, or 0 when there is none: for "a.b/c" the reverse
    // iterator sits on index 3, so nameStart is 4.
    const std::size_t nameStart = static_cast<std::size_t>(path.rend() - separator);
    const std::string extension = dot == std::string::npos ? "" : LowerAscii(path.substr(dot + 1));
    const bool servedExtension = std::find(served.begin(), served.end(), extension) != served.end();
    // The last dot lies in a folder's name ("a.b/c": dot 1 is before nameStart 4), so the name
    // itself has no extension.
    if (dot != std::string::npos && dot < nameStart) {
        return "the file name has no extension, and the plug-in took the text after the last "
               "dot of the path, \"" +
               path.substr(dot + 1) + "\", for one; it reads the size of " + ExtensionList(served) +
               " files";
    }
    if (!servedExtension) {
        return "the plug-in reads the size of " + ExtensionList(served) + " files, not of ." +
               extension + " files";
    }
    std::error_code error;
    // The error_code form does not throw: a file that cannot be measured skips the empty-file
    // reason and falls through to the later ones.
    const std::uintmax_t length =
        fs::file_size(fs::path(std::u8string(path.begin(), path.end())), error);
    if (!error && length == 0) return "the file is empty";
    // The extension is lowered, so "IMG.JPG" matches too.
    if (extension == "jpg") {
        return "no baseline or progressive frame comes before the image data; the plug-in "
               "reads the size of a JPEG from those two kinds of frame only";
    }
    return "the header gives 0";
}

std::string NoExtensionReason(const std::vector<std::string>& served) {
    return "the path has no dot, so the file has no extension, and the plug-in opens only files "
           "named with one: name the file, or a link to it, with its format's (" +
           ExtensionList(served) + ")";
}

}  // namespace pixelfold::host
