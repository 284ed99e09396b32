/*
 * Turns editor text into file bytes and back, and reports failed reads and writes as error boxes
 * that give the file name and the system's reason. Loading keeps the bytes read beside the text
 * shown for them. Saving compares the current text with that shown text, so an untouched file goes
 * back unchanged, while edited text is written with CR LF line ends.
 */
#include "scripts/EditorFiles.h"

#include "scripts/ByteFiles.h"
#include "scripts/TextLines.h"
#include "scripts/Texts.h"

namespace scripts {
namespace {

bool writeOrReport(const std::filesystem::path& file, std::string_view bytes, MessageSink& messages) {
    std::string reason;
    if (writeFileBytes(file, bytes, reason))
        return true;
    messages.showMessage({MessageKind::Error, {}, fileErrorText(FileAction::Write, file, reason)});
    return false;
}

} // namespace

std::string editorFileBytes(std::string_view memoText, const std::optional<LoadedFile>& loaded) {
    // Any difference, even one only in line ends, counts as an edit, and the text is then
    // rewritten with CR LF.
    if (loaded && memoText == loaded->shownText)
        return loaded->bytes;
    return toCrLf(memoText);
}

bool saveEditorFile(const std::filesystem::path& base, std::string_view fileName, std::string_view memoText,
                    const std::optional<LoadedFile>& loaded, MessageSink& messages) {
    // Checked before the name is resolved against base, so an empty field writes nothing at all.
    if (fileName.empty() || memoText.empty()) {
        messages.showMessage(
            {MessageKind::Warning, std::string(texts::WarningCaption), std::string(texts::FieldsNotFilled)});
        return false;
    }
    return writeOrReport(resolveIn(base, std::filesystem::path(fileName)), editorFileBytes(memoText, loaded), messages);
}

bool saveBuilderScript(const std::filesystem::path& file, std::string_view memoText, MessageSink& messages) {
    return writeOrReport(file, toCrLf(memoText), messages);
}

std::string editorText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text.push_back(bytes[i]);
            continue;
        }
        // Example: "a\r\nb\rc" gives "a\nb\nc"; the LF after a CR is skipped, so a CR LF pair
        // yields a single LF.
        text.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return text;
}

bool loadEditorText(const std::filesystem::path& file, std::string& memoText, LoadedFile& loaded,
                    MessageSink& messages) {
    std::string bytes;
    std::string reason;
    if (!readFileBytes(file, bytes, reason)) {
        messages.showMessage({MessageKind::Error, {}, fileErrorText(FileAction::Read, file, reason)});
        return false;
    }
    memoText = editorText(bytes);
    loaded.bytes = std::move(bytes);
    loaded.shownText = memoText;
    return true;
}

} // namespace scripts
