// tools/pixelfold/file_read.h: one file read through the plug-in and made into what the run
// prints for it.
#pragma once

#include <string>
#include <vector>

#include "tools/pixelfold/plugin_session.h"
#include "tools/pixelfold/report.h"

namespace pixelfold::host {

// Reads `path` with `reader` (its answers land in `answers`, kept between files so that their
// room is reused) and returns what the run prints for it: its values, or the failure with the
// system's reason where there is one. Memory running out while the file is read or its output
// made fails that file alone, as E_OUTOFMEMORY, with nothing of its half-made output.
FileOutput ReadFile(const Report& report, PluginReader& reader, const std::string& path,
                    std::vector<Answer>& answers);

}  // namespace pixelfold::host
