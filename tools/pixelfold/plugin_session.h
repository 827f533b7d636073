// tools/pixelfold/plugin_session.h: the plug-in as the reference host uses it, through the
// public host layer: loaded at run time, its one format object shared by every thread, and a
// reader per thread that opens one image per file.
#pragma once

#include <string>
#include <vector>

#include "pixelfold/host.hpp"

namespace pixelfold::host {

using Answer = pixelfold::Answer;

class PluginSession {
  public:
    // Loads the library at `libraryPath` and makes its format object; check `error()`. Each
    // of `asked` is asked of the plug-in and shown as the same place of `shown`. When a size
    // name is among them, all three are asked after them too, so that a file whose size was
    // not read can be told from one whose header gives a 0.
    PluginSession(const std::string& libraryPath, const std::vector<std::string>& shown,
                  const std::vector<std::string>& asked)
        : plugin_(libraryPath), names_(shown), asked_(asked) {
        for (const std::string& name : asked) {
            sizeAsked_ = sizeAsked_ || name == "Width" || name == "Height" || name == "Color Depth";
        }
        if (sizeAsked_) asked_.insert(asked_.end(), {"Width", "Height", "Color Depth"});
    }

    // Empty when the session is ready, otherwise why it is not.
    const std::string& error() const { return plugin_.error(); }
    // The extensions the format object serves ("bmp", "pcx", ...), lower case.
    const std::vector<std::string>& extensions() const { return plugin_.extensions(); }
    // The names as the user wrote them.
    const std::vector<std::string>& names() const { return names_; }
    // The plug-in's name of each of `names()`, at the same place.
    const std::vector<std::string>& asked() const { return asked_; }
    // Whether Width, Height or Color Depth is asked.
    bool sizeAsked() const { return sizeAsked_; }

  private:
    friend class PluginReader;

    Plugin plugin_;
    std::vector<std::string> names_;
    std::vector<std::string> asked_;
    bool sizeAsked_ = false;
};

// Reads files through a ready session, on one thread at a time.
class PluginReader {
  public:
    explicit PluginReader(const PluginSession& session)
        : session_(session), query_(session.plugin_, session.asked_) {}

    // Opens `path` and asks it for every name: the result of OpenNavigator or of GetValues,
    // and on success one answer per name (and the three sizes after them, when asked).
    HRESULT Read(const std::string& path, std::vector<Answer>& answers) {
        const Image image = session_.plugin_.Open(path);
        if (!image.opened()) return image.result();
        return image.Ask(query_, answers);
    }

    // The extensions the plug-in serves.
    const std::vector<std::string>& extensions() const { return session_.extensions(); }

    // Whether the answers of a successful Read hold a size name, and all three are 0.
    bool SizeNotRead(const std::vector<Answer>& answers) const {
        if (!session_.sizeAsked_ || answers.size() < 3) return false;
        for (std::size_t i = answers.size() - 3; i < answers.size(); ++i) {
            if (answers[i].type != Answer::Type::kInteger || answers[i].integer != 0) return false;
        }
        return true;
    }

  private:
    const PluginSession& session_;
    Query query_;
};

}  // namespace pixelfold::host
