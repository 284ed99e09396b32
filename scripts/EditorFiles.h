// Files of the list editor, the script editor and the script builder.
#pragma once

#include "scripts/Message.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scripts {

// The file an editor was opened on: its bytes as read and the text the editor showed for them
// (as the widget gives it back, so that its own normalisation cannot count as an edit).
struct LoadedFile {
    std::string bytes;
    std::string shownText;
};

// The bytes "Сохранить в файл" writes for the editor's text: the opened file's own bytes when
// the text is still what the editor showed for it, so an unedited file is written back byte for
// byte; otherwise the text with CR LF for each LF.
std::string editorFileBytes(std::string_view memoText, const std::optional<LoadedFile>& loaded);

// "Сохранить в файл" of the list and script editors. `fileName` is the name field as the
// operator left it (native path text, relative to `base` unless absolute); `memoText` is the
// editor's text with LF between lines. With either empty, shows the warning "Предупреждение" /
// "Не все поля заполнены " and writes nothing. Otherwise writes editorFileBytes(); a failure
// shows the file's name and the system's reason. Returns true when written: the editor closes.
bool saveEditorFile(const std::filesystem::path& base, std::string_view fileName, std::string_view memoText,
                    const std::optional<LoadedFile>& loaded, MessageSink& messages);

// The builder's "Сохранить в файл" after its dialog: writes the script as it stands (CR LF
// between lines; an empty script gives an empty file). A failure shows the file and the reason.
bool saveBuilderScript(const std::filesystem::path& file, std::string_view memoText, MessageSink& messages);

// The editor's text for file bytes: every line end (CR LF, LF or a lone CR) becomes one LF, so
// a final line end shows as a last empty line and blank lines at the end are kept.
std::string editorText(std::string_view bytes);

// "Редактировать" of either editor: reads the file into `loaded.bytes` and gives its editor
// text. A failure shows the file's name and the system's reason and leaves both as they were.
bool loadEditorText(const std::filesystem::path& file, std::string& memoText, LoadedFile& loaded,
                    MessageSink& messages);

} // namespace scripts
