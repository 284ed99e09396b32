#include "scripts/EditorFiles.h"

#include "scripts/ByteFiles.h"
#include "scripts/TextLines.h"
#include "scripts/Texts.h"

namespace scripts {
namespace {

bool writeOrReport(const std::filesystem::path& file, std::string_view memoText, MessageSink& messages) {
    std::string reason;
    if (writeFileBytes(file, toCrLf(memoText), reason)) return true;
    messages.showMessage({MessageKind::Error, {}, reason});
    return false;
}

} // namespace

bool saveEditorFile(const std::filesystem::path& base, std::string_view fileName, std::string_view memoText,
                    MessageSink& messages) {
    if (fileName.empty() || memoText.empty()) {
        messages.showMessage(
            {MessageKind::Warning, std::string(texts::WarningCaption), std::string(texts::FieldsNotFilled)});
        return false;
    }
    return writeOrReport(resolveIn(base, std::filesystem::path(fileName)), memoText, messages);
}

bool saveBuilderScript(const std::filesystem::path& file, std::string_view memoText, MessageSink& messages) {
    return writeOrReport(file, memoText, messages);
}

bool loadEditorText(const std::filesystem::path& file, std::string& memoText, MessageSink& messages) {
    std::string bytes;
    std::string reason;
    if (!readFileBytes(file, bytes, reason)) {
        messages.showMessage({MessageKind::Error, {}, reason});
        return false;
    }
    const std::vector<std::string> lines = splitListLines(bytes);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text.push_back('\n');
        text += lines[i];
    }
    memoText = std::move(text);
    return true;
}

} // namespace scripts
