// tools/pixelfold/file_read.cpp: one file read through the plug-in and made into what the run
// prints for it.
#include "tools/pixelfold/file_read.h"

#include <new>

#include "platform/dynamic_library.h"
#include "tools/pixelfold/size_note.h"
#include "tools/pixelfold/system_text.h"

namespace pixelfold::host {

FileOutput ReadFile(const Report& report, PluginReader& reader, const std::string& path,
                    std::vector<Answer>& answers) {
    const std::vector<std::string>& extensions = reader.extensions();
    FileOutput output;
    try {
        const HRESULT hr = reader.Read(path, answers);
        if (SUCCEEDED(hr)) {
            const std::string sizeNotRead =
                reader.SizeNotRead(answers) ? SizeNotReadReason(path, extensions) : std::string();
            report.Values(path, answers, sizeNotRead, output);
            return output;
        }
        // The system's own reason, where it has one, says more than the plug-in's code.
        std::string why;
        if (hr == FILE_E_NOT_FOUND || hr == FILE_E_CANNOT_OPEN) {
            const std::string reason = WhyFileCannotBeOpened(path);
            if (!reason.empty()) why = "cannot be opened: " + SystemReason(reason);
        } else if (hr == E_INVALIDARG) {
            why = NoExtensionReason(extensions);
        }
        report.Failure(path, hr, output, why);
    } catch (const std::bad_alloc&) {
        output = FileOutput{};
        report.Failure(path, E_OUTOFMEMORY, output);
    }
    return output;
}

}  // namespace pixelfold::host
