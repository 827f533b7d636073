// tools/pixelfold/size_note.h: what the host can tell a person about a file whose size the
// plug-in did not read, from its path and its length.
#pragma once

#include <string>
#include <vector>

namespace pixelfold::host {

// Why Width, Height and Color Depth of the file at `path` (UTF-8, as given to the plug-in)
// all came back 0, the likeliest reason first: the extension the plug-in sees (the text after
// the last dot of the whole path) is not one of `served`, the file is empty, a JPEG holds no
// frame the plug-in reads the size from, or the header gives 0.
std::string SizeNotReadReason(const std::string& path, const std::vector<std::string>& served);

// Why the plug-in refused `path` with E_INVALIDARG: it has no dot, so no extension.
std::string NoExtensionReason(const std::vector<std::string>& served);

}  // namespace pixelfold::host
