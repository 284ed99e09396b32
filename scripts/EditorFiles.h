// Files of the list editor, the script editor and the script builder.
#pragma once

#include "scripts/Message.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace scripts {

// "Сохранить в файл" of the list and script editors. `fileName` is the name field as the
// operator left it (native path text, relative to `base` unless absolute); `memoText` is the
// editor's text with LF between lines. With either empty, shows the warning "Предупреждение" /
// "Не все поля заполнены " and writes nothing. Otherwise writes the text with CR LF between
// lines; a failure shows the system's reason. Returns true when written: the editor closes.
bool saveEditorFile(const std::filesystem::path& base, std::string_view fileName, std::string_view memoText,
                    MessageSink& messages);

// The builder's "Сохранить в файл" after its dialog: writes the script as it stands (CR LF
// between lines; an empty script gives an empty file). A failure shows the system's reason.
bool saveBuilderScript(const std::filesystem::path& file, std::string_view memoText, MessageSink& messages);

// "Редактировать" of either editor: the file's lines joined by LF for the editor's text.
// A failure shows the system's reason and leaves `memoText` as it was.
bool loadEditorText(const std::filesystem::path& file, std::string& memoText, MessageSink& messages);

} // namespace scripts
