#include "terminal/AsciiViewModel.h"

#include "platform/Cp1251.h"

namespace terminal {

void AsciiViewModel::addBytes(const std::uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    const std::size_t before = bytes_.size();
    bool emptied = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes_.size() >= MaxLines) {
            bytes_.clear();
            emptied = true;
        }
        bytes_.push_back(bytes[i]);
    }
    if (emptied) {
        beginResetModel();
        endResetModel();
    } else {
        beginInsertRows({}, static_cast<int>(before), static_cast<int>(bytes_.size() - 1));
        endInsertRows();
    }
}

void AsciiViewModel::clearLines() {
    beginResetModel();
    bytes_.clear();
    endResetModel();
}

QString AsciiViewModel::lineText(std::size_t row) const {
    const std::uint8_t byte = bytes_.at(row);
    return QString::number(byte) + QStringLiteral("  ") + QChar(cp1251::toUnicode(byte));
}

int AsciiViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(bytes_.size());
}

QVariant AsciiViewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return lineText(static_cast<std::size_t>(index.row()));
}

} // namespace terminal
