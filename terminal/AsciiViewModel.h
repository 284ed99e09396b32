// Lines of the ASCII view: one per printed byte, "<decimal>  <character>". The view holds at
// most 16383 lines: the line that would be the 16384th empties it first and starts it anew.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

namespace terminal {

class AsciiViewModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr std::size_t MaxLines = 16383;

    using QAbstractListModel::QAbstractListModel;
    void addBytes(const std::uint8_t* bytes, std::size_t count);
    void clearLines();
    std::size_t lineCount() const { return bytes_.size(); }
    QString lineText(std::size_t row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace terminal
